// The menu slides up and fades away when play starts. The rules hide the menu at once;
// this redraws its last picture over the run for a moment through the engine's UI
// afterimage, so nothing of the menu stays clickable or reported as shown.
#pragma once

#include <engine/engine.h>

#include <vector>

namespace game {

class MenuFade : public engine::Component {
 public:
  engine::GameObject* menu = nullptr;
  float seconds = 0.3f;  // unscaled
  float rise = 160.0f;   // canvas pixels up by the end
  const char* typeName() const override { return "MenuFade"; }
  bool fading() const { return age_ < seconds; }

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  void capture();
  bool wasShown_ = false;
  float age_ = 1e9f;
  float scale_ = 1.0f;  // screen pixels per canvas pixel
  std::vector<engine::RenderList::UiItem> picture_;
};

}  // namespace game
