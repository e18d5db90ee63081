#include "gl/gl_view.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace platform::gl {

ViewSetup ViewSetup::From(const engine::RenderList::View& v, const RenderStyle& style) {
  ViewSetup s;
  s.view = v.view;
  s.viewProj = v.projection * v.view;
  s.skyInverse = glm::inverse(v.projection * engine::Mat4(glm::mat3(v.view)));
  s.eye = v.eye;
  s.skyBox = std::clamp(v.skyBoxShare, 0.0f, 1.0f);
  s.background = engine::Vec3(v.background.toLinear());
  // Whatever lies past the far plane is clipped, so the fog must be thick by then.
  const float end = std::max(std::min(style.fogEnd, v.farPlane), 1e-3f);
  s.fog = {std::min(style.fogStart, end * 0.5f), end, v.fog ? style.fogMax : 0.0f};
  return s;
}

void SkyUniforms::Locate(GLuint program) {
  mode_ = glGetUniformLocation(program, "u_skyMode");
  background_ = glGetUniformLocation(program, "u_background");
  zenith_ = glGetUniformLocation(program, "u_skyZenith");
  horizon_ = glGetUniformLocation(program, "u_skyHorizon");
  below_ = glGetUniformLocation(program, "u_skyBelow");
  eye_ = glGetUniformLocation(program, "u_eye");
  fog_ = glGetUniformLocation(program, "u_fog");
}

void SkyUniforms::Set(const ViewSetup& view, const RenderStyle& style) const {
  glUniform1f(mode_, view.skyBox);
  glUniform3fv(background_, 1, glm::value_ptr(view.background));
  glUniform3fv(zenith_, 1, glm::value_ptr(style.skyZenith));
  glUniform3fv(horizon_, 1, glm::value_ptr(style.skyHorizon));
  glUniform3fv(below_, 1, glm::value_ptr(style.skyBelow));
  if (eye_ >= 0) glUniform3fv(eye_, 1, glm::value_ptr(view.eye));
  if (fog_ >= 0) glUniform3fv(fog_, 1, glm::value_ptr(view.fog));
}

void LightUniforms::Locate(GLuint program) {
  toLight_ = glGetUniformLocation(program, "u_toLight");
  sunColor_ = glGetUniformLocation(program, "u_sunColor");
  skyAmbient_ = glGetUniformLocation(program, "u_skyAmbient");
  groundAmbient_ = glGetUniformLocation(program, "u_groundAmbient");
}

void LightUniforms::Set(const RenderStyle& style) const {
  glUniform3fv(toLight_, 1, glm::value_ptr(style.toLight));
  const glm::vec3 sun = style.sunColor * style.sunStrength;
  glUniform3fv(sunColor_, 1, glm::value_ptr(sun));
  glUniform3fv(skyAmbient_, 1, glm::value_ptr(style.skyAmbient));
  glUniform3fv(groundAmbient_, 1, glm::value_ptr(style.groundAmbient));
}

}  // namespace platform::gl
