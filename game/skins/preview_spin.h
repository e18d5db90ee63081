// Turns the shop's preview ball slowly round its vertical axis, so every side of the chosen
// skin comes into view.
#pragma once

#include <engine/engine.h>

namespace game {

class PreviewSpin : public engine::Component {
 public:
  float degreesPerSecond = 40.0f;

  const char* typeName() const override { return "PreviewSpin"; }
  void onUpdate() override {
    gameObject().transform().Rotate(engine::Vec3(0.0f, degreesPerSecond * engine().time().deltaTime, 0.0f));
  }
};

}  // namespace game
