#include "look/banner_look.h"

#include <engine/ease.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
engine::Color32 withAlpha(engine::Color32 c, float alpha) {
  c.a = static_cast<std::uint8_t>(std::lround(c.a * std::clamp(alpha, 0.0f, 1.0f)));
  return c;
}
}  // namespace

void BannerLook::onEnable() {
  age_ = 0.0f;
  draw();
}

void BannerLook::onUpdate() {
  age_ += engine().time().unscaledDeltaTime;
  draw();
}

void BannerLook::draw() {
  const bool won = banner && banner->text() == wonText;
  const BannerStyle& style = won ? def.won : def.failed;
  if (dim) dim->color = style.dim;
  if (card) card->color = style.card;
  if (banner) {
    banner->color = style.ink;
    banner->outline = style.outline;
  }
  if (!shapes) return;
  shapes->shapes.clear();
  if (!won) return;
  const float burst = std::clamp(age_ / def.burstSeconds, 0.0f, 1.0f);
  if (burst < 1.0f) {
    const float reach = def.burstFrom + (def.burstTo - def.burstFrom) * std::sqrt(burst);
    for (int i = 0; i < def.stars; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(def.stars) + 0.2f;
      engine::UiShapes::Shape star;
      star.kind = engine::UiShapes::Kind::Text;
      star.text = "\u2605";
      star.centre = engine::Vec2(std::cos(a) * reach, std::sin(a) * reach * 0.7f);
      const float size = def.starSize * (i % 2 ? 0.7f : 1.0f) * (1.0f - 0.5f * burst);
      star.size = engine::Vec2(size * 1.4f, size);
      star.color = withAlpha(i % 2 ? engine::Color32{255, 255, 255, 255} : engine::Color32{255, 190, 40, 255}, 1.0f - burst * burst);
      shapes->shapes.push_back(star);
    }
  }
  const float since = age_ - def.crownDelay;
  if (since > 0.0f) {
    const float p = std::clamp(since / def.crownSeconds, 0.0f, 1.0f);
    engine::UiShapes::Shape crown;
    crown.kind = engine::UiShapes::Kind::Sprite;
    crown.sprite = "Icon_Crown";
    crown.centre = engine::Vec2(0.0f, def.crownAbove);
    crown.size = engine::Vec2(def.crownSize * engine::Evaluate(engine::Ease::OutBack, p));
    crown.color = withAlpha({255, 255, 255, 255}, p * 3.0f);
    shapes->shapes.push_back(crown);
  }
}

void AddBannerLook(engine::GameObject& result, engine::Image& card, engine::Label& banner, const std::string& wonText) {
  auto& look = result.AddComponent<BannerLook>();
  look.dim = result.GetComponent<engine::Image>();
  look.card = &card;
  look.banner = &banner;
  look.shapes = &banner.gameObject().AddComponent<engine::UiShapes>();
  look.wonText = wonText;
}

}  // namespace game
