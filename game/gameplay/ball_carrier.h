// The ball carrier: an invisible object that climbs the staircase in straight carrier steps.
// It is the run's clock (every step starts the ball's next half-bounce) and the reference
// the ball's targets and the camera follow are measured from.
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class BallParentScriptTestT : public engine::Component {
 public:
  static inline BallParentScriptTestT* ballParentScriptTestObj = nullptr;

  float moving_speed_in_z = 1.0f;  // forward advance of one step, world units
  float moving_speed_in_y = 0.35f; // upward advance of one step
  bool keep_animating = false;
  float ratio = 0.0f;
  float duration_multipler = 2.0f;  // steps last 1 / duration_multipler scaled seconds
  engine::Vec3 start_pos{0.0f};
  engine::Vec3 end_pos{0.0f};
  BallScriptTestT<M>* ball_script_test_script = nullptr;

  void UpdateDuration(float duration);
  void MoveToNextStair();

  const char* typeName() const override { return ModeClassName<M, BallParentScriptTestT>("BallParentScriptTest"); }
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;
};

using BallParentScriptTest = BallParentScriptTestT<Mode::Endless>;

}  // namespace game
