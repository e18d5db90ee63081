// The launch scene's director: pulls the camera straight back from the splash art, spins
// the art once the camera is far enough, and loads the main scene the frame after the
// camera arrives. The challenge modes have copies (CommonSplashManager, ...) that behave the
// same; no challenge scene holds one, as it would end the scene by loading the main scene.
#pragma once

#include "core/mode.h"
#include "core/scene_index.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class SplashManagerT : public engine::Component {
 public:
  engine::GameObject* _camera = nullptr;

  static constexpr int kGameScene = scenes::kMainScene;
  static constexpr float kCameraEndZ = -80.0f;  // world units
  static constexpr float kSpinFromZ = -50.0f;   // the art spins while the camera is at or past this
  static constexpr float kMoveFrames = 100.0f;  // the pull-back lasts this many frame times
  static constexpr float kTurnsPerSecond = 0.5f;

  // Starts the pull-back; its length is kMoveFrames times the current frame time, so a
  // frame time of 0 arrives at once.
  void CameraMove();
  // Waits for the next frame, then loads the main scene.
  engine::Routine LoadGameScene();

  const char* typeName() const override { return ModeClassName<M, SplashManagerT>("SplashManager"); }
  void onEnable() override;
  void onUpdate() override;
};

using SplashManager = SplashManagerT<Mode::Endless>;
using CommonSplashManager = SplashManagerT<Mode::Common>;
using ReverseSplashManager = SplashManagerT<Mode::Reverse>;
using UpsideDownSplashManager = SplashManagerT<Mode::UpsideDown>;
using PerfectBounceSplashManager = SplashManagerT<Mode::PerfectBounce>;

}  // namespace game
