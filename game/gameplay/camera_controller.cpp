#include "gameplay/camera_controller.h"

#include "gameplay/run_state.h"
#include "core/day_night.h"
#include "core/settings_keys.h"

namespace game {

template <Mode M>
void CameraControllerT<M>::onCreate() {
  _instance = this;
  if (!mainCamera) return;
  // Matches the follow offset for a carrier at (0, 2.8, 6): 2.8 + 5.2 = 8 and 6 - 9 = -3, so the
  // camera is in place before the carrier moves.
  mainCamera->transform().setPosition(engine::Vec3(0, 8, -3));
  mainCamera->transform().setEulerAngles(engine::Vec3(10, 0, 0));  // pitched down, looking up the track
  cam = mainCamera->GetComponent<engine::Camera>();
  if (environmentChangingDark) environmentChangingDark->AddListener([this] { switchTo(true); });
  if (environmentChangingWhite) environmentChangingWhite->AddListener([this] { switchTo(false); });
}

template <Mode M>
void CameraControllerT<M>::ShowLook(bool night) {
  if (environmentChangingDark) environmentChangingDark->gameObject().SetActive(!night);
  if (environmentChangingWhite) environmentChangingWhite->gameObject().SetActive(night);
  if (cam) cam->clearFlags = night ? engine::ClearMode::Skybox : engine::ClearMode::SolidColor;
}

template <Mode M>
void CameraControllerT<M>::switchTo(bool night) {
  ShowLook(night);
  engine().settings().SetString(keys::EnvironmentMode, night ? day_night::kNight : day_night::kMorning);
}

template <Mode M>
void CameraControllerT<M>::onFixedStep() {
  RunState* run = CurrentRun<M>;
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
  // The tween is started, not awaited, so the routine can end before the camera is level.
  // mainCamera is read after the wait, so clearing it meanwhile skips the turn.
  if (mainCamera) engine().tweens().RotateTo(*mainCamera, engine::Vec3(0.0f), 2.0f);
}

template <Mode M>
void CameraControllerT<M>::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

SKYSTEP_FOR_EACH_MODE(CameraControllerT);

}  // namespace game
