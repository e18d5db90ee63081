#include "look/game_over_look.h"

#include "core/settings_keys.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
float easeOutBack(float p) {  // overshoots a little, then settles
  const float c = 1.70158f, q = p - 1.0f;
  // Gives 0 at p = 0 and 1 at p = 1; halfway it is already about 1.09.
  return 1.0f + (c + 1.0f) * q * q * q + c * q * q;
}
}  // namespace

void GameOverLook::NoteBestBefore(const engine::Settings& store) {
  hadBest_ = store.HasKey(keys::HighScore);
  bestBefore_ = store.GetInt(keys::HighScore);
}

void GameOverLook::onEnable() {
  engine::Settings& store = engine().settings();
  const int best = store.GetInt(keys::HighScore);
  // The rules store the best only when the run beats it.
  newBest_ = store.HasKey(keys::HighScore) && best > 0 && (!hadBest_ || best > bestBefore_);
  age_ = 0.0f;
  draw();
}

void GameOverLook::onUpdate() {
  age_ += engine().time().unscaledDeltaTime;
  draw();
}

void GameOverLook::draw() {
  const float slide = std::clamp(age_ / def.slideSeconds, 0.0f, 1.0f);
  if (card) {
    // Halfway through, the card stands about 79 pixels above its place, then sinks back.
    card->drawShift.y = def.slideFrom * (1.0f - easeOutBack(slide));
    card->drawAlpha = std::min(1.0f, slide * 2.0f);
  }
  // The tag and the burst wait for the card to arrive.
  const float since = age_ - def.slideSeconds;
  if (tag) {
    tag->setText(newBest_ ? "NEW BEST" : "");
    const float p = std::clamp(since / def.tagSeconds, 0.0f, 1.0f);
    tag->fontSize = def.tagSize * (since > 0.0f ? easeOutBack(p) : 0.0f);
    if (tag->enabled() != newBest_) tag->setEnabled(newBest_);
  }
  if (burst) {
    const float p = std::clamp(since / def.burstSeconds, 0.0f, 1.0f);
    const bool on = newBest_ && since > 0.0f && p < 1.0f;
    burst->setText(on ? "\u2605" : "");
    // The root makes the growth quick at first: a quarter through, the size is 130, halfway from
    // 40 to 220.
    burst->fontSize = def.burstFrom + (def.burstTo - def.burstFrom) * std::sqrt(p);
    burst->color.a = static_cast<std::uint8_t>(std::lround(230.0f * (1.0f - p)));
  }
}

}  // namespace game
