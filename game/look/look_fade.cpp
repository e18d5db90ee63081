#include "look/look_fade.h"

#include <algorithm>

namespace game {

// Components stay on their object for its life: the camera found once serves every frame.
engine::Camera* LookFade::camera() {
  if (!camera_) camera_ = gameObject().GetComponent<engine::Camera>();
  return camera_;
}

void LookFade::onEnable() {
  frames_ = 0;
  age_ = 1e9f;
  if (auto* c = camera()) {
    last_ = c->clearFlags;
    c->previousSkyShare = 0.0f;
  }
}

void LookFade::onUpdate() {
  engine::Camera* c = camera();
  if (!c) return;
  // The stored look is restored in the scene's first frames: that is no switch to show.
  if (++frames_ > 2 && c->clearFlags != last_) {
    // A switch back mid-fade starts from the blend on screen, so nothing jumps.
    age_ = age_ < seconds ? seconds - age_ : 0.0f;
  }
  last_ = c->clearFlags;
  age_ += engine().time().unscaledDeltaTime;
  const float p = std::clamp(age_ / seconds, 0.0f, 1.0f);
  c->previousSkyShare = 1.0f - p * p * (3.0f - 2.0f * p);  // eases in and out
}

}  // namespace game
