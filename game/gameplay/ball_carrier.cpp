#include "gameplay/ball_carrier.h"

#include "gameplay/run_state.h"
#include "gameplay/ball_bounce.h"

#include <algorithm>

namespace game {

template <Mode M>
void BallParentScriptTestT<M>::onCreate() {
  ballParentScriptTestObj = this;
}

// The start and the end of a run both return the game to normal speed.
template <Mode M>
void BallParentScriptTestT<M>::onEnable() {
  engine().SetTimeScale(1.0f);
}
template <Mode M>
void BallParentScriptTestT<M>::onDisable() {
  engine().SetTimeScale(1.0f);
}

template <Mode M>
void BallParentScriptTestT<M>::onStart() {
  RunState* run = RequireRun<M>(engine(), "the carrier paces the bounce");
  ball_script_test_script = engine::Require<BallScriptTestT<M>>(run ? run->player : nullptr, "the carrier paces the bounce");
  end_pos = engine::Vec3(0, 2.8f, 5);
  MoveToNextStair();
}

template <Mode M>
void BallParentScriptTestT<M>::MoveToNextStair() {
  start_pos = end_pos;
  end_pos.y += moving_speed_in_y;
  end_pos.z += moving_speed_in_z;
  ratio = 0.0f;
  keep_animating = true;
  if (ball_script_test_script) ball_script_test_script->ChangeBallDirection();
}

template <Mode M>
void BallParentScriptTestT<M>::onUpdate() {
  if (!keep_animating) return;
  ratio += engine().time().deltaTime * duration_multipler;
  transform().setLocalPosition(start_pos + (end_pos - start_pos) * std::min(ratio, 1.0f));
  if (ratio >= 1.0f) {
    // Progress beyond the step is dropped: every step starts exactly at its target.
    keep_animating = false;
    MoveToNextStair();
  }
}

template <Mode M>
void BallParentScriptTestT<M>::UpdateDuration(float duration) {
  duration_multipler = duration;
  if (ball_script_test_script) ball_script_test_script->UpdateDurationMultipler();
}

template <Mode M>
void BallParentScriptTestT<M>::onDestroy() {
  if (ballParentScriptTestObj == this) ballParentScriptTestObj = nullptr;
}

SKYSTEP_FOR_EACH_MODE(BallParentScriptTestT);

}  // namespace game
