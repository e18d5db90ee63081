/*
 * Enabling starts the camera tween, whose completion callback starts the routine that loads the
 * scene, while onUpdate reads the camera's z to decide when to spin.
 */
#include "screens/splash_manager.h"

#include "gameplay/mode_types.h"

namespace game {

template <Mode M>
void SplashManagerT<M>::onEnable() {
  if (!_camera) return;
  _camera->transform().setPosition(engine::Vec3(0.0f));
  CameraMove();
}

template <Mode M>
void SplashManagerT<M>::CameraMove() {
  engine::Engine& e = engine();
  // The frame time is read once, here: at 0.02 s the move lasts 100 * 0.02 = 2 s, whatever later
  // frames take.
  e.tweens().MoveZ(*_camera, kCameraEndZ, kMoveFrames * e.time().deltaTime, [this] { StartRoutine(LoadGameScene()); },
                   engine::Ease::Default, /*snapping=*/false);
}

template <Mode M>
void SplashManagerT<M>::onUpdate() {
  if (!_camera || _camera->transform().position().z > kSpinFromZ) return;
  transform().Rotate(engine::Vec3(0.0f, 0.0f, 360.0f * engine().time().deltaTime * kTurnsPerSecond));
}

template <Mode M>
engine::Routine SplashManagerT<M>::LoadGameScene() {
  co_await engine::WaitSeconds{0.0f};  // the next frame
  engine().LoadScene(kGameScene);
}

SKYSTEP_FOR_EACH_MODE(SplashManagerT);

}  // namespace game
