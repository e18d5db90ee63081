// What every mode's contact rules do when the ball's run ends: the camera's jolt at an
// obstacle and the carrier stopped, so no further arc starts.
#pragma once

#include "gameplay/ball_carrier.h"
#include "gameplay/camera_controller.h"
#include "gameplay/run_state.h"

#include <engine/engine.h>
#include <engine/require.h>

namespace game::run_end {

// 1 s, 0.4 on every axis, 10 shakes a second, straight (no randomness), fading out.
inline constexpr engine::ShakeParams kObstacleShake{
    .duration = 1.0f, .strength = engine::Vec3(0.4f), .vibrato = 10, .randomness = 0.0f, .snapping = false, .fadeOut = true};

template <Mode M>
void ShakeCamera(engine::Engine& e) {
  if (auto* cam = CameraControllerT<M>::_instance; cam && cam->mainCamera) e.tweens().ShakePosition(*cam->mainCamera, kObstacleShake);
}

// The stopped carrier starts no further arc and puts the time scale back to 1, so what
// follows the run's end runs at normal speed.
template <Mode M>
void StopCarrier(const RunState* run) {
  if (!run) return;
  if (auto* pace = engine::Require<BallParentScriptTestT<M>>(run->playerParent, "a run's end stops the carrier"))
    pace->setEnabled(false);
}

}  // namespace game::run_end
