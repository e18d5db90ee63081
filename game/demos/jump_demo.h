// A keyboard-driven mover that stands beside the game: the virtual axes slide its object on
// the ground, "Jump" throws it up, a gravity vector pulls it down and a fixed ground height
// stops the fall. Nothing in the game creates or reads it; each mode has its own copy.
#pragma once

#include "core/mode.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class JumpDemooT : public engine::Component {
 public:
  float player3DSpeed = 5.0f;  // ground speed at full input, units per second
  bool IsGrounded = true;
  static constexpr float groundY = 0.4f;  // the lowest height a fall reaches
  engine::Vec3 Velocity{0.0f};            // units per second
  engine::Vec3 gravity{0.0f, -10.0f, 0.0f};  // while airborne, units per second squared

  // The mode's prefix before "JumpDemoo" ("CommonJumpDemoo").
  const char* typeName() const override { return ModeClassName<M, JumpDemooT>("JumpDemoo"); }
  void onUpdate() override;

 private:
  void groundedFrame(float dt);
  void airborneFrame(float dt);
};

using JumpDemoo = JumpDemooT<Mode::Endless>;
using CommonJumpDemoo = JumpDemooT<Mode::Common>;
using ReverseJumpDemoo = JumpDemooT<Mode::Reverse>;
using UpsideDownJumpDemoo = JumpDemooT<Mode::UpsideDown>;
using PerfectBounceJumpDemoo = JumpDemooT<Mode::PerfectBounce>;

}  // namespace game
