#include "gameplay/camera_controller.h"

#include "gameplay/game_controller.h"
#include "screens/settings_keys.h"

namespace game {

template <Mode M>
void CameraControllerT<M>::onCreate() {
  _instance = this;
  if (!mainCamera) return;
  mainCamera->transform().setPosition(engine::Vec3(0, 8, -3));
  mainCamera->transform().setEulerAngles(engine::Vec3(10, 0, 0));  // pitched down, looking up the track
  cam = mainCamera->GetComponent<engine::Camera>();
  if (environmentChangingDark) environmentChangingDark->AddListener([this] { switchToNight(); });
  if (environmentChangingWhite) environmentChangingWhite->AddListener([this] { switchToDay(); });
}

template <Mode M>
void CameraControllerT<M>::switchToNight() {
  environmentChangingDark->gameObject().SetActive(false);
  environmentChangingWhite->gameObject().SetActive(true);
  if (cam) cam->clearFlags = engine::ClearMode::Skybox;
  engine().settings().SetString(keys::EnvironmentMode, "Night");
}

template <Mode M>
void CameraControllerT<M>::switchToDay() {
  environmentChangingWhite->gameObject().SetActive(false);
  environmentChangingDark->gameObject().SetActive(true);
  if (cam) cam->clearFlags = engine::ClearMode::SolidColor;
  engine().settings().SetString(keys::EnvironmentMode, "Morning");
}

template <Mode M>
void CameraControllerT<M>::onFixedStep() {
  auto* run = GameControllerT<M>::_instance;
  if (!run || !run->playerParent || !mainCamera) return;
  const engine::Vec3 carrier = run->playerParent->transform().position();
  engine::Transform& camera = mainCamera->transform();
  const engine::Vec3 d = carrier - camera.position();
  // Exactly in place on either axis: the carrier is standing still (before and after a run).
  if (d.z == kBehind || d.y == -kAbove) return;
  camera.setPosition(engine::Vec3(transform().position().x, carrier.y + kAbove, carrier.z - kBehind));
}

template <Mode M>
engine::Routine CameraControllerT<M>::CameraRotatio_Up() {
  co_await engine::WaitSeconds(1.0f);
  if (mainCamera) engine().tweens().RotateTo(*mainCamera, engine::Vec3(0.0f), 2.0f);
}

template <Mode M>
void CameraControllerT<M>::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

template class CameraControllerT<Mode::Endless>;

}  // namespace game
