// An offscreen colour and depth target for the 3D scene when it is drawn at fewer pixels
// than the frame (a phone whose frames run long): the scene is drawn there, then stretched
// onto the frame, and the UI is drawn over it at the frame's own resolution, so text and
// buttons stay sharp.
#pragma once

#include "gl/gl_program.h"

namespace platform::gl {

class SceneTarget {
 public:
  // Binds a width x height target (made or remade as the size asks); `frame` is the
  // framebuffer the frame goes to, which Present draws back into.
  void Bind(GLuint frame, int width, int height);
  // Stretches the target over the frame's frameWidth x frameHeight pixels (filtered) and
  // leaves the frame bound.
  void Present(int frameWidth, int frameHeight);

 private:
  GlFramebuffer framebuffer_;
  GlRenderbuffer colour_, depth_;
  int width_ = 0, height_ = 0;
  GLuint frame_ = 0;
};

}  // namespace platform::gl
