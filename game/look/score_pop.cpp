#include "look/score_pop.h"

namespace game {

void ScorePop::onEnable() {
  if (auto* label = gameObject().GetComponent<engine::Label>()) last_ = label->text();
  age_ = 1e9f;
  transform().localScale = engine::Vec3(1.0f);
}

void ScorePop::onUpdate() {
  auto* label = gameObject().GetComponent<engine::Label>();
  if (!label) return;
  if (label->text() != last_) {
    last_ = label->text();
    age_ = 0.0f;
  }
  age_ += engine().time().unscaledDeltaTime;
  const float p = age_ < seconds ? 1.0f - age_ / seconds : 0.0f;
  transform().localScale = engine::Vec3(1.0f + bump * p * p);
}

}  // namespace game
