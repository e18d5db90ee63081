#include "skins/ball_selection_controller.h"

#include "core/settings_keys.h"

namespace game {

void BallSelectionController::onEnable() {
  engine::Settings& store = engine().settings();
  if (!store.HasKey(keys::BallIndicatorName)) return;  // the scene's own indicators stay
  hideAll();
  const std::string chosen = store.GetString(keys::BallIndicatorName);
  for (engine::GameObject* shown : indicator)
    if (shown && shown->name() == chosen) {
      shown->SetActive(true);
      break;
    }
}

void BallSelectionController::onDestroy() {
  // A controller started later may own the slot, so only the owner clears it.
  if (_instance == this) _instance = nullptr;
}

void BallSelectionController::hideAll() {
  for (engine::GameObject* shown : indicator)
    if (shown) shown->SetActive(false);
}

}  // namespace game
