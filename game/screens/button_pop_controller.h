// Press feedback for any button: shrinks a little while pressed, grows back when released.
#pragma once

#include <engine/engine.h>

namespace game {

class ButtonPopController : public engine::Component {
 public:
  static constexpr float kPressedScale = 0.95f;
  static constexpr float kDuration = 0.1f;  // scaled seconds

  void onPointerDown() override { engine().tweens().ScaleTo(gameObject(), kPressedScale, kDuration); }
  void onPointerUp() override { engine().tweens().ScaleTo(gameObject(), 1.0f, kDuration); }
};

}  // namespace game
