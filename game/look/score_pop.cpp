#include "look/score_pop.h"

namespace game {

// Components stay on their object for its life: the label found once serves every frame.
engine::Label* ScorePop::label() {
  if (!label_) label_ = gameObject().GetComponent<engine::Label>();
  return label_;
}

void ScorePop::onEnable() {
  auto* label = this->label();
  if (!label) return;
  if (baseSize_ <= 0.0f) baseSize_ = label->fontSize;
  label->fontSize = baseSize_;
  last_ = label->text();
  age_ = 1e9f;
}

void ScorePop::onUpdate() {
  auto* label = this->label();
  if (!label || baseSize_ <= 0.0f) return;
  if (label->text() != last_) {
    last_ = label->text();
    age_ = 0.0f;
  }
  age_ += engine().time().unscaledDeltaTime;
  const float p = age_ < seconds ? 1.0f - age_ / seconds : 0.0f;
  label->fontSize = baseSize_ * (1.0f + bump * p * p);
}

}  // namespace game
