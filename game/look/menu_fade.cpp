#include "look/menu_fade.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The menu and what was shown in it (the menu itself has just been hidden).
void collect(const engine::Ui& ui, engine::GameObject& obj, std::vector<engine::RenderList::UiItem>& out) {
  engine::AppendUiElement(ui, obj, out);
  for (engine::GameObject* child : obj.children())
    if (child->activeSelf()) collect(ui, *child, out);
}
}  // namespace

void MenuFade::capture() {
  picture_.clear();
  const engine::Ui& ui = engine().ui();
  if (const auto* canvas = ui.CanvasOf(*menu)) scale_ = canvas->scaleFactor();
  collect(ui, *menu, picture_);
}

void MenuFade::onUpdate() {
  if (!menu) return;
  const bool shown = menu->activeInHierarchy();
  if (wasShown_ && !shown) {
    capture();
    age_ = 0.0f;
  }
  wasShown_ = shown;
  std::vector<engine::RenderList::UiItem>& out = engine().uiAfterimage;
  if (age_ >= seconds) {
    if (!picture_.empty()) out.clear(), picture_.clear(), showIncoming(1.0f);
    return;
  }
  const float p = std::clamp(age_ / seconds, 0.0f, 1.0f);
  const float alpha = MenuAlpha(p);
  showIncoming(IncomingAlpha(p));
  out = picture_;
  for (auto& item : out) {
    item.rect.y -= rise * scale_ * p;
    item.color.a = static_cast<std::uint8_t>(std::lround(item.color.a * alpha));
    item.outline.a = static_cast<std::uint8_t>(std::lround(item.outline.a * alpha));
  }
  age_ += engine().time().unscaledDeltaTime;
}

void MenuFade::showIncoming(float alpha) {
  if (auto* rect = incoming ? incoming->GetComponent<engine::RectTransform>() : nullptr) rect->drawAlpha = alpha;
}

void MenuFade::onDisable() {
  if (!picture_.empty()) engine().uiAfterimage.clear();
  picture_.clear();
  showIncoming(1.0f);
  age_ = 1e9f;
}

}  // namespace game
