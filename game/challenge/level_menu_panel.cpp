#include "challenge/level_menu_panel.h"

#include "core/scene_index.h"
#include "core/settings_keys.h"
#include "core/play_sound.h"

namespace game {

void LevelCont::onEnable() {
  engine::Settings& store = engine().settings();
  if (diamonBalance && store.HasKey(keys::Gems)) diamonBalance->setText(std::to_string(store.GetInt(keys::Gems)));
}

void LevelCont::onStart() {
  if (!backBtn) return;
  backBtn->AddListener([this] {
    PlaySound("ButtonClick");
    engine().LoadScene(scenes::kMainScene);
  });
}

}  // namespace game
