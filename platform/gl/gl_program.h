// Small owners for GL objects and the shader compile/link step. All of them need a current
// context when built and destroyed.
#pragma once

#include "gl/gl_api.h"

#include <string>
#include <utility>

namespace platform::gl {

// Owns one GL name; Deleter is a function deleting one name of that kind.
template <void (*Deleter)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint id) : id_(id) {}
  GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  GlName& operator=(GlName&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { reset(); }
  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) Deleter(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void DeleteBuffer(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteTexture(GLuint id);
void DeleteProgram(GLuint id);
void DeleteFramebuffer(GLuint id);
void DeleteRenderbuffer(GLuint id);

using GlBuffer = GlName<DeleteBuffer>;
using GlVertexArray = GlName<DeleteVertexArray>;
using GlTexture = GlName<DeleteTexture>;
using GlProgram = GlName<DeleteProgram>;
using GlFramebuffer = GlName<DeleteFramebuffer>;
using GlRenderbuffer = GlName<DeleteRenderbuffer>;

GlBuffer MakeBuffer();
GlVertexArray MakeVertexArray();
GlTexture MakeTexture();

class ProgramCache;

// Compiles and links a vertex + fragment pair (GLSL ES 3.00 sources without the #version
// line, which is prepended). On failure returns an empty program and fills error. With a
// cache, a binary kept there from an earlier launch stands in for the compile and link, and
// a program linked from source is kept there.
GlProgram LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error,
                      ProgramCache* cache = nullptr);

}  // namespace platform::gl
