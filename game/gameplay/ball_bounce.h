// The ball's motion: a scripted bounce of half-bounces (a rise, then a fall) laid out from the
// ball carrier, one per carrier step, and sideways steering that follows the player's drag.
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class BallScriptTestT : public engine::Component {
 public:
  engine::Curve ball_goes_up_curve;
  engine::Curve ball_goes_down_curve;
  const engine::Curve* ball_move_curve = nullptr;
  bool keep_animating = false;
  float ratio = 0.0f;
  float duration_multipler = 2.0f;  // progress per scaled second
  engine::Vec3 start_pos{0.0f};
  engine::Vec3 end_pos{0.0f};
  float max_height_of_jump = 5.0f;
  bool is_ball_down = true;
  float moving_speed_in_z = 2.0f;
  engine::Transform* ball_parent_transform_component = nullptr;
  float stair_half_height = 0.7f;
  engine::Vec3 temp_move_vector{0.0f};
  engine::Vec2 init{0.0f};
  engine::Vec2 offset{0.0f};
  engine::Vec2 pos{0.0f};

  void StartBallJumping(const engine::Vec3& stair_step_position);
  void ChangeBallDirection();
  void UpdateDurationMultipler();
  void StopBallJumping() { keep_animating = false; }

  const char* typeName() const override { return ModeClassName<M, BallScriptTestT>("BallScriptTest"); }
  void onStart() override;
  void onUpdate() override;

 private:
  // Pointer x mapped to -0.25..0.25 across the screen (gameplay/steering.h).
  float normalisedPointerX() const;
  void steer();
  void animate();
};

using BallScriptTest = BallScriptTestT<Mode::Endless>;

}  // namespace game
