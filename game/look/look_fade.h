// The day/night switch cross-fades: when the camera's sky changes, the old sky's colour
// lies over the new look and fades away. It reads the camera's clear mode and draws a veil
// only; the look itself switches at once, as the rules set it.
#pragma once

#include "core/palette.h"

#include <engine/engine.h>
#include <engine/render.h>

namespace game {

class LookFade : public engine::Component {
 public:
  float seconds = 0.45f;                      // unscaled
  engine::Color32 nightSky = palette::NightSky;
  const char* typeName() const override { return "LookFade"; }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  engine::Camera* camera();
  engine::ClearMode last_ = engine::ClearMode::SolidColor;
  engine::Color32 from_{0, 0, 0, 0};
  float age_ = 1e9f;
  int frames_ = 0;
};

}  // namespace game
