#include "look/height_placement.h"

namespace game {

void HeightPlacement::onUpdate() {
  const engine::Canvas* canvas = engine().ui().CanvasOf(gameObject());
  if (!canvas) return;
  const float height = canvas->size().y;
  for (const HeightPlace& p : places) {
    auto* rect = p.element ? p.element->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    // The transform's place is the laid-out centre in canvas pixels (origin bottom left).
    const float centre = p.element->transform().position().y + (0.5f - rect->pivot().y) * rect->effectiveSize().y;
    rect->screenShift.y = p.share * height - centre;
  }
}

}  // namespace game
