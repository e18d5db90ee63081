/*
 * Links a fixed shader pair, through the cache when one is given, uploads three corners, clears,
 * draws them in one call and then saves the cache.
 */
#include "gl/reference_draw.h"

#include "gl/gl_program.h"
#include "gl/program_cache.h"

namespace platform::gl {

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec2 a_position;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); }
)";

const char* const kFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.6, 0.2, 1.0); }
)";

}  // namespace

bool DrawReferenceTriangle(ProgramCache* cache, std::string& error) {
  const GlProgram program = LinkProgram(kVertex, kFragment, error, cache);
  if (!program) return false;
  // Already clip-space x, y pairs, since the vertex shader applies no transform; 0.8 of the way
  // out leaves a margin on each side.
  const float corners[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
  const GlVertexArray vao = MakeVertexArray();
  const GlBuffer vertices = MakeBuffer();
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertices.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glUseProgram(0);
  glBindVertexArray(0);
  // After the draw, and a write happens only if an entry was kept or dropped since the last one.
  if (cache) cache->Save();
  return true;
}

}  // namespace platform::gl
