#include "look/point_pop.h"

#include "look/shapes.h"

#include <algorithm>
#include <cmath>

namespace game {

void PointPop::onEnable() {
  age_ = 0.0f;
  if (auto* text = gameObject().GetComponent<engine::TextMesh>()) {
    if (size_ <= 0.0f) size_ = text->characterSize;
    shown_ = text->text;
  }
  if (!engine().drawsFrames()) return;
  if (!ink) addDrawing(size_ > 0.0f ? size_ : 1.0f);  // frames are drawn since the label was built
  draw();
}

void PointPop::addDrawing(float labelSize) {
  engine::GameObject& label = gameObject();
  ink = &label.AddComponent<engine::TextMesh>("", def.inkColor, labelSize);
  ink->color.a = 0;
  ink->drawnUnder = true;  // the label lies over its ink
  for (auto& spark : sparks) spark = &label.AddComponent<engine::Decal>(look::GemMesh());
}

void PointPop::onUpdate() {
  // A label shown again while still up starts its moment afresh.
  if (auto* text = gameObject().GetComponent<engine::TextMesh>(); text && text->text != shown_) onEnable();
  age_ += engine().time().deltaTime;
  draw();
}

void PointPop::draw() {
  const float p = std::clamp(age_ / def.seconds, 0.0f, 1.0f);
  if (auto* text = gameObject().GetComponent<engine::TextMesh>()) {
    text->drawOffset = engine::Vec3(0.0f, def.rise * (1.0f - (1.0f - p) * (1.0f - p)), 0.0f);  // eases out
    const float pop = std::clamp(age_ / def.popSeconds, 0.0f, 1.0f);
    text->characterSize = size_ * (def.popFrom + (1.0f - def.popFrom) * pop * (2.0f - pop));
    const float fade = std::clamp((p - def.opaqueFor) / (1.0f - def.opaqueFor), 0.0f, 1.0f);
    text->color = def.labelColor;
    text->color.a = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - fade * fade)));
    if (ink) {
      ink->text = text->text;
      ink->characterSize = text->characterSize;
      ink->drawOffset = text->drawOffset + def.inkOffset;
      ink->color = def.inkColor;
      ink->color.a = text->color.a;
    }
  }
  const float s = std::clamp(age_ / def.sparkSeconds, 0.0f, 1.0f);
  const engine::Vec3 from = transform().position() + def.sparkFrom;
  for (std::size_t i = 0; i < kSparks; ++i) {
    if (!sparks[i]) continue;
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kSparks) + 0.4f;
    const engine::Vec3 at = from + engine::Vec3(std::cos(a), std::sin(a), 0.0f) * (def.sparkReach * std::sqrt(s));
    const float size = def.sparkSize * (1.0f - s);
    const engine::Color32 c = def.sparkColors[i % def.sparkColors.size()];
    sparks[i]->color = c;
    sparks[i]->color.a = s < 1.0f ? static_cast<std::uint8_t>(std::lround(c.a * (1.0f - s * s))) : 0;
    sparks[i]->placement = glm::scale(glm::translate(engine::Mat4(1.0f), at), engine::Vec3(std::max(size, 0.001f)));
  }
}

void AddPointPop(engine::GameObject& label, const PointPopDefinition& def) {
  auto& pop = label.AddComponent<PointPop>();
  pop.def = def;
  // The ink and the sparks are only ever drawn: where no frames are drawn they are not made
  // (most of a stair's components, built again at every restart of a headless run).
  if (!label.engine().drawsFrames()) return;
  auto* own = label.GetComponent<engine::TextMesh>();
  pop.addDrawing(own ? own->characterSize : 1.0f);
}

}  // namespace game
