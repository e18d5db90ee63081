#include "look/look_fade.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Camera* LookFade::camera() { return gameObject().GetComponent<engine::Camera>(); }

void LookFade::onEnable() {
  frames_ = 0;
  age_ = 1e9f;
  if (auto* c = camera()) {
    last_ = c->clearFlags;
    c->veil.a = 0;
  }
}

void LookFade::onUpdate() {
  engine::Camera* c = camera();
  if (!c) return;
  // The stored look is restored in the scene's first frames: that is no switch to show.
  if (++frames_ > 2 && c->clearFlags != last_) {
    from_ = last_ == engine::ClearMode::SolidColor ? c->backgroundColor : nightSky;
    age_ = 0.0f;
  }
  last_ = c->clearFlags;
  age_ += engine().time().unscaledDeltaTime;
  const float p = std::clamp(age_ / seconds, 0.0f, 1.0f);
  c->veil = from_;
  c->veil.a = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - p) * (1.0f - p)));
}

}  // namespace game
