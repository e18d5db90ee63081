// Press feedback for any button: shrinks a little while pressed, grows back when released.
// Each scene's buttons carry their mode's copy (ButtonPopController, CommonButtonPopController, ...).
#pragma once

#include "core/mode.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class ButtonPopControllerT : public engine::Component {
 public:
  static constexpr float kPressedScale = 0.95f;
  static constexpr float kDuration = 0.1f;  // scaled seconds

  const char* typeName() const override { return ModeClassName<M, ButtonPopControllerT>("ButtonPopController"); }
  void onPointerDown() override { engine().tweens().ScaleTo(gameObject(), kPressedScale, kDuration); }
  void onPointerUp() override { engine().tweens().ScaleTo(gameObject(), 1.0f, kDuration); }
};

using ButtonPopController = ButtonPopControllerT<Mode::Endless>;
using CommonButtonPopController = ButtonPopControllerT<Mode::Common>;
using ReverseButtonPopController = ButtonPopControllerT<Mode::Reverse>;
using UpsideDownButtonPopController = ButtonPopControllerT<Mode::UpsideDown>;
using PerfectBounceButtonPopController = ButtonPopControllerT<Mode::PerfectBounce>;

}  // namespace game
