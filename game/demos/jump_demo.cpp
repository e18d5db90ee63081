#include "demos/jump_demo.h"

namespace game {

template <Mode M>
void JumpDemooT<M>::onUpdate() {
  const float dt = engine().time().deltaTime;
  if (IsGrounded)
    groundedFrame(dt);
  else
    airborneFrame(dt);
}

// The jump velocity goes through the same length clamp as the ground input, vertical part
// included, so a jump leaves the ground at speed 1 at most. This branch makes no ground
// test: it relies on the landing having stopped the vertical motion.
template <Mode M>
void JumpDemooT<M>::groundedFrame(float dt) {
  const engine::Input& input = engine().input();
  if (input.ButtonDown("Jump")) {
    IsGrounded = false;
    Velocity = engine::Vec3(input.Axis("Horizontal"), 20.0f, input.Axis("Vertical"));
  }
  Velocity.x = input.Axis("Horizontal");
  Velocity.z = input.Axis("Vertical");
  if (glm::dot(Velocity, Velocity) > 1.0f) Velocity = glm::normalize(Velocity);
  engine::Transform& t = transform();
  t.setPosition(t.position() + Velocity * player3DSpeed * dt);
}

template <Mode M>
void JumpDemooT<M>::airborneFrame(float dt) {
  Velocity += gravity * dt;
  engine::Transform& t = transform();
  engine::Vec3 next = t.position() + Velocity * dt;
  if (next.y < groundY) {
    next.y = groundY;
    IsGrounded = true;
    // The landing ends the fall's downward speed as well. Kept, it would go on moving the
    // object down in every grounded frame, through the ground it has just landed on.
    Velocity.y = 0.0f;
  }
  t.setPosition(next);
}

SKYSTEP_FOR_EACH_MODE(JumpDemooT);

}  // namespace game
