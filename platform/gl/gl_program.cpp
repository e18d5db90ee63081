/*
 * Wraps the creation, deletion and linking of GL objects. The Make functions hand a fresh name to
 * an owner whose destructor calls the matching Delete function. LinkProgram completes both
 * sources, tries the binary cache, and only when that yields nothing compiles and links, offering
 * the result back to the cache. Failures come back as an empty program with the reason in error.
 */
#include "gl/gl_program.h"

#include "gl/program_cache.h"

#include <vector>

namespace platform::gl {

void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void DeleteProgram(GLuint id) { glDeleteProgram(id); }
void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

GlBuffer MakeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return GlBuffer(id);
}

GlVertexArray MakeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return GlVertexArray(id);
}

GlTexture MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return GlTexture(id);
}

namespace {

// The length GL reports counts the terminating zero. An empty log reports 0, so the buffer keeps
// at least one zero byte and the result is an empty string.
std::string infoLog(GLuint id, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(id, length, nullptr, text.data()) : glGetShaderInfoLog(id, length, nullptr, text.data());
  return text.data();
}

// Precision first: ES fragment shaders have no default float precision.
std::string fullSource(const std::string& body) {
  // GLSL wants #version ahead of everything else, so a #define placed in front of a body still
  // lands after it.
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n" + body;
}

GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  const char* text = source.c_str();
  const GLuint id = glCreateShader(kind);
  glShaderSource(id, 1, &text, nullptr);
  glCompileShader(id);
  GLint ok = GL_FALSE;
  glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + infoLog(id, false);
    glDeleteShader(id);
    return 0;
  }
  return id;
}

}  // namespace

GlProgram LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error,
                      ProgramCache* cache) {
  const std::string vertexSource = fullSource(vertex), fragmentSource = fullSource(fragment);
  const bool keep = cache && cache->enabled();
  // Keyed on the completed sources, so editing the lines fullSource prepends changes the input
  // too.
  const std::uint64_t key = keep ? ProgramCache::Key(vertexSource, fragmentSource) : 0;
  if (keep) {
    // If Load fails, kept deletes its name on leaving this block and the build below starts with a
    // new one.
    GlProgram kept(glCreateProgram());
    if (cache->Load(kept.get(), key)) return kept;
  }
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return {};
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // Shader names have no owner type here, so this early return must free the vertex shader by
    // hand.
    glDeleteShader(vs);
    return {};
  }
  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), vs);
  glAttachShader(program.get(), fs);
  // The hint takes effect at the next link, so it has to precede glLinkProgram.
  if (keep) glProgramParameteri(program.get(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program.get());
  glDeleteShader(vs);  // flagged; freed with the program
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + infoLog(program.get(), true);
    return {};
  }
  if (keep) cache->Keep(program.get(), key);
  return program;
}

}  // namespace platform::gl
