// Gives its object's 2D rigid body an upward speed on each Space press; gravity and
// collisions are the 2D world's. Nothing in the game creates or reads it.
#pragma once

#include <engine/engine.h>

namespace game {

class testjump : public engine::Component {
 public:
  static constexpr engine::Vec2 kJumpVelocity{0.0f, 3.0f};  // units per second

  engine::Rigidbody2D* rb = nullptr;  // on this object, fetched on the first frame

  const char* typeName() const override { return "testjump"; }
  void onStart() override;
  void onFixedStep() override;
};

}  // namespace game
