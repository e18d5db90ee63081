#include "gl/edge_blend_pass.h"

#include "gl/gl_shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace platform::gl {

namespace {

// Only the pixel nearest the edge in each row or column takes a share of the colour across
// it; two pixels wide, the line is sure to cover that one whichever way the rasteriser rounds.
constexpr float kLineWidth = 2.0f;

}  // namespace

std::unique_ptr<EdgeBlendPass> EdgeBlendPass::Create(ProgramCache* cache) {
  std::unique_ptr<EdgeBlendPass> pass(new EdgeBlendPass());
  EdgeBlendPass& p = *pass;
  p.program_ = LazyProgram(shaders::kEdgeBlendVertex, shaders::kEdgeBlendFragment, [&p](GLuint program) {
    p.sky_.Locate(program);
    p.viewProj_ = glGetUniformLocation(program, "u_viewProj");
    p.screen_ = glGetUniformLocation(program, "u_screen");
    p.light_.Locate(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    p.lineWidth_ = std::clamp(kLineWidth, 1.0f, range[1]);
  }, cache);
  return pass;
}

bool EdgeBlendPass::LinkAll(std::string& error) { return program_.Link(error); }

bool EdgeBlendPass::Begin(const ViewSetup& view, const RenderStyle& style, int width, int height) {
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  if (samples > 1) return false;
  const GLuint program = program_.get();
  if (!program) return false;
  glUseProgram(program);
  sky_.Set(view, style);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  light_.Set(style);
  glEnable(GL_DEPTH_TEST);  // edges behind nearer shapes are not on the picture
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  glLineWidth(lineWidth_);
  return true;
}

void EdgeBlendPass::End() {
  glLineWidth(1.0f);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace platform::gl
