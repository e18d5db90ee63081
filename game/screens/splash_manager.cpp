#include "screens/splash_manager.h"

namespace game {

void SplashManager::onEnable() {
  if (!_camera) return;
  _camera->transform().setPosition(engine::Vec3(0.0f));
  CameraMove();
}

void SplashManager::CameraMove() {
  engine::Engine& e = engine();
  e.tweens().MoveZ(*_camera, kCameraEndZ, kMoveFrames * e.time().deltaTime, [this] { StartRoutine(LoadGameScene()); },
                   engine::Ease::Default, /*snapping=*/false);
}

void SplashManager::onUpdate() {
  if (!_camera || _camera->transform().position().z > kSpinFromZ) return;
  transform().Rotate(engine::Vec3(0.0f, 0.0f, 360.0f * engine().time().deltaTime * kTurnsPerSecond));
}

engine::Routine SplashManager::LoadGameScene() {
  co_await engine::WaitSeconds{0.0f};  // the next frame
  engine().LoadScene(kGameScene);
}

}  // namespace game
