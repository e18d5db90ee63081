// The menu slides up and fades away when play starts, and the panel shown in its place (the
// HUD) fades in as it goes, so no frame prints the one over the other at full strength. The
// rules switch the panels at once; this redraws the menu's last picture over the run for a
// moment through the engine's UI afterimage, so nothing of the menu stays clickable or
// reported as shown, and fades the incoming panel's drawing only.
#pragma once

#include <engine/engine.h>

#include <vector>

namespace game {

class MenuFade : public engine::Component {
 public:
  MenuFade() : engine::Component(engine::Component::DrawOnly{}) {}
  engine::GameObject* menu = nullptr;
  engine::GameObject* incoming = nullptr;  // shown when the menu is hidden
  float seconds = 0.3f;  // unscaled
  float rise = 160.0f;   // canvas pixels up by the end
  const char* typeName() const override { return "MenuFade"; }
  bool fading() const { return age_ < seconds; }
  // How strongly each is drawn at a share of the fade (0..1); together never more than 1.
  static float MenuAlpha(float p) { return (1.0f - p) * (1.0f - p); }
  static float IncomingAlpha(float p) { return p * p * (3.0f - 2.0f * p); }

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  void capture();
  void showIncoming(float alpha);
  bool wasShown_ = false;
  float age_ = 1e9f;
  float scale_ = 1.0f;  // screen pixels per canvas pixel
  std::vector<engine::RenderList::UiItem> picture_;
};

}  // namespace game
