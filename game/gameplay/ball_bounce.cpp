#include "gameplay/ball_bounce.h"

#include "gameplay/run_state.h"
#include "gameplay/ball_carrier.h"
#include "gameplay/steering.h"

namespace game {

template <Mode M>
void BallScriptTestT<M>::onStart() {
  using Types = ModeTypes<M>;
  RunState* run = RequireRun<M>(engine(), "the bounce starts the carrier");
  if (auto* pace = engine::Require<typename Types::Carrier>(run ? run->playerParent : nullptr, "the bounce starts the carrier"))
    pace->setEnabled(true);
  auto* carrier = Types::Carrier::ballParentScriptTestObj;
  if (!carrier) {
    engine().log().error("wiring: no ball carrier in the scene (the bounce follows it)");
    return;
  }
  ball_parent_transform_component = &carrier->transform();
  moving_speed_in_z = carrier->moving_speed_in_z;
  duration_multipler = carrier->duration_multipler;
  StartBallJumping(engine::Vec3(0, 2.8f, 6));
}

template <Mode M>
void BallScriptTestT<M>::StartBallJumping(const engine::Vec3& stair_step_position) {
  start_pos = stair_step_position;
  is_ball_down = true;
  ball_move_curve = &ball_goes_up_curve;
  const engine::Vec3 carrier = ball_parent_transform_component->position();
  end_pos.y = carrier.y + max_height_of_jump;  // the first rise has no extra stair height
  end_pos.z = carrier.z + moving_speed_in_z * 0.5f;
  keep_animating = true;
}

template <Mode M>
void BallScriptTestT<M>::ChangeBallDirection() {
  const engine::Vec3 carrier = ball_parent_transform_component->position();
  start_pos = end_pos;  // from the previous target, not from where the ball is
  if (is_ball_down) {
    ball_move_curve = &ball_goes_down_curve;
    end_pos.y = carrier.y;
  } else {
    ball_move_curve = &ball_goes_up_curve;
    end_pos.y = carrier.y + max_height_of_jump + stair_half_height;
  }
  is_ball_down = !is_ball_down;
  end_pos.z = carrier.z + moving_speed_in_z * 0.5f;
  ratio = 0.0f;
  keep_animating = true;
}

template <Mode M>
void BallScriptTestT<M>::UpdateDurationMultipler() {
  if (auto* carrier = ModeTypes<M>::Carrier::ballParentScriptTestObj) duration_multipler = carrier->duration_multipler;
}

template <Mode M>
float BallScriptTestT<M>::normalisedPointerX() const {
  const engine::Input& in = engine().input();
  const int w = in.ScreenWidth();
  const int half = w / 2;  // integer division: odd widths centre on (w - 1) / 2
  return (in.PointerPosition().x - static_cast<float>(half)) / static_cast<float>(w) * steering::kNormalisedScreenWidth;
}

template <Mode M>
void BallScriptTestT<M>::steer() {
  const engine::Input& in = engine().input();
  if (in.PointerDown()) {
    init = in.PointerPosition();
    init.x = normalisedPointerX();
  }
  if (in.PointerHeld()) {
    pos = engine::Vec2(normalisedPointerX(), in.PointerPosition().y);
    offset = pos - init;
    init = pos;
    temp_move_vector.x += offset.x * steering::kDragGain * ModeTypes<M>::steeringSign;
  }
}

template <Mode M>
void BallScriptTestT<M>::animate() {
  if (!keep_animating) return;
  ratio += engine().time().deltaTime * duration_multipler;
  const float f = ball_move_curve->Evaluate(ratio);
  temp_move_vector.y = engine::lerpClamped(start_pos.y, end_pos.y, f);
  temp_move_vector.z = engine::lerpClamped(start_pos.z, end_pos.z, f);
  transform().setLocalPosition(temp_move_vector);
  if (ratio >= 1.0f) keep_animating = false;
}

template <Mode M>
void BallScriptTestT<M>::onUpdate() {
  steer();
  animate();
}

SKYSTEP_FOR_EACH_MODE(BallScriptTestT);

}  // namespace game
