// What every 3D pass needs to know about the view it draws, and the sky and fog uniforms
// the mesh and label programs share.
#pragma once

#include "engine/render_list.h"
#include "gl/gl_api.h"
#include "gl/render_style.h"

namespace platform::gl {

struct ViewSetup {
  engine::Mat4 view{1.0f};
  engine::Mat4 viewProj{1.0f};
  engine::Mat4 skyInverse{1.0f};  // inverse of projection times the view's rotation alone
  engine::Vec3 eye{0.0f};
  float skyBox = 0.0f;  // the sky box's share of the sky; the background colour has the rest
  engine::Vec3 background{0.0f};
  engine::Vec3 fog{0.0f};  // start, end, strength

  static ViewSetup From(const engine::RenderList::View& v, const RenderStyle& style);
};

// Counts of one frame's work.
struct DrawStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int uiQuads = 0;
  int labelQuads = 0;
};

// Uniform locations of the sky colour and fog functions in one program.
class SkyUniforms {
 public:
  void Locate(GLuint program);
  void Set(const ViewSetup& view, const RenderStyle& style) const;

 private:
  GLint mode_ = -1, background_ = -1, zenith_ = -1, horizon_ = -1, below_ = -1, eye_ = -1, fog_ = -1;
};

// The sun and the two ambients of a lit program, from the style.
class LightUniforms {
 public:
  void Locate(GLuint program);
  void Set(const RenderStyle& style) const;

 private:
  GLint toLight_ = -1, sunColor_ = -1, skyAmbient_ = -1, groundAmbient_ = -1;
};

}  // namespace platform::gl
