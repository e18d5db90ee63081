// The day/night switch cross-fades: when the camera's sky changes, the old sky is blended
// into the new one and gives way over a moment, the fog with it, so no frame is lighter or
// greyer than both looks. It reads the camera's clear mode and sets the camera's drawn
// blend only; the look itself switches at once, as the rules set it.
#pragma once

#include "core/palette.h"

#include <engine/engine.h>
#include <engine/render.h>

namespace game {

class LookFade : public engine::Component {
 public:
  LookFade() : engine::Component(engine::Component::DrawOnly{}) {}
  float seconds = 0.45f;  // unscaled
  const char* typeName() const override { return "LookFade"; }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  engine::Camera* camera();
  engine::Camera* camera_ = nullptr;
  engine::ClearMode last_ = engine::ClearMode::SolidColor;
  float age_ = 1e9f;
  int frames_ = 0;
};

}  // namespace game
