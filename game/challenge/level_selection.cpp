#include "challenge/level_selection.h"

#include "core/settings_keys.h"
#include "core/play_sound.h"

#include <engine/require.h>

#include <typeinfo>

namespace game {

std::string LevelSelection::LevelKey() const {
  const auto* label = gameObject().GetComponentInChildren<engine::Label>();
  if (!label) {
    engine::ReportMissing(&gameObject(), typeid(engine::Label), "the level button's label forms its level key");
    // The bare mode name is then the key, so unlabelled buttons of one mode would share it.
    return gameType;
  }
  return gameType + label->text();
}

void LevelSelection::onStart() {
  if (auto* button = engine::Require<engine::Button>(&gameObject(), "a level button is clicked"))
    button->AddListener([this] { onClick(); });
  if (crown && engine().settings().GetString(LevelKey()) == stored::LevelCompleted) crown->SetActive(true);
}

void LevelSelection::onClick() {
  PlaySound("ButtonClick");
  engine().settings().SetInt(keys::NumberOfStairs, val);
  gameTypeName = LevelKey();
  engine().LoadScene(sceneNumber);
}

}  // namespace game
