// The main camera: placed behind and above the ball carrier and kept there on every physics
// step, levelled after a run, and the day/night look switch of the main scene.
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>
#include <engine/render.h>

namespace game {

template <Mode M>
class CameraControllerT : public engine::Component {
 public:
  static inline CameraControllerT* _instance = nullptr;

  engine::Button* environmentChangingDark = nullptr;   // shown in the day look; switches to night
  engine::Button* environmentChangingWhite = nullptr;  // shown in the night look; switches to day
  engine::GameObject* mainCamera = nullptr;
  engine::Camera* cam = nullptr;

  static constexpr float kAbove = 5.2f;   // camera height over the carrier
  static constexpr float kBehind = 9.0f;  // camera distance behind the carrier

  // The levelling routine; the caller runs it (it belongs to the caller's component).
  engine::Routine CameraRotatio_Up();
  // Shows the night look (sky box, day button shown) or the day look (solid colour, night
  // button shown), without storing the choice.
  void ShowLook(bool night);

  const char* typeName() const override { return ModeClassName<M, CameraControllerT>("CameraController"); }
  void onCreate() override;
  void onFixedStep() override;
  void onDestroy() override;

 private:
  void switchTo(bool night);
};

using CameraController = CameraControllerT<Mode::Endless>;

}  // namespace game
