// The skin shop's controller: it holds every tile's selection indicator and, each time the
// shop is shown, puts back the stored choice's indicator alone.
#pragma once

#include <engine/engine.h>

#include <vector>

namespace game {

class BallSelectionController : public engine::Component {
 public:
  static inline BallSelectionController* _instance = nullptr;  // set on the first frame
  std::vector<engine::GameObject*> indicator;

  const char* typeName() const override { return "BallSelectionController"; }
  void onEnable() override;
  void onStart() override { _instance = this; }
  void onDisable() override { hideAll(); }
  void onDestroy() override;

 private:
  void hideAll();
};

}  // namespace game
