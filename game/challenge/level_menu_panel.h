// The screen controller of the level menu, also used by the skin shop: a back button to the
// main scene and the diamond balance as stored.
#pragma once

#include <engine/engine.h>

namespace game {

class LevelCont : public engine::Component {
 public:
  engine::Button* backBtn = nullptr;
  engine::Label* diamonBalance = nullptr;  // keeps its scene text while "Gems" is absent

  const char* typeName() const override { return "LevelCont"; }
  void onEnable() override;
  void onStart() override;
};

}  // namespace game
