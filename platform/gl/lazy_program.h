// A program linked when it is first drawn with rather than when the renderer is made: the
// first frame needs only a few of the renderer's programs, and each link costs the driver
// milliseconds and megabytes that a player waiting for the first frame would pay.
#pragma once

#include "gl/gl_program.h"

#include <functional>
#include <string>

namespace platform::gl {

class LazyProgram {
 public:
  // Called once, right after a successful link, to look up the program's uniforms.
  using Located = std::function<void(GLuint program)>;
  LazyProgram() = default;
  // cache: where a linked program's binary is looked for and kept (null: none).
  LazyProgram(std::string vertex, std::string fragment, Located located, ProgramCache* cache = nullptr);

  // The program, linked now if it is not yet; 0 when it does not link (said once on stderr).
  GLuint get();
  // Links now if not yet tried; false with error filled when it does not link.
  bool Link(std::string& error);
  bool linked() const { return static_cast<bool>(program_); }

 private:
  std::string vertex_, fragment_;
  Located located_;
  ProgramCache* cache_ = nullptr;
  GlProgram program_;
  bool tried_ = false;
  std::string error_;
};

}  // namespace platform::gl
