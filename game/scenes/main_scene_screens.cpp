// Attaches the screens' components to the main scene's UI.
#include "gameplay/ball_script_test.h"
#include "gameplay/game_controller.h"
#include "scenes/main_scene_ui.h"
#include "screens/game_play_screen_controller.h"

namespace game::scenes {

void AttachMainSceneScreens(engine::Engine& e, const MainSceneUi& ui) {
  (void)e;
  auto& hud = ui.hud->AddComponent<GamePlayScreenController>();
  hud.scoreText = ui.hudScore;
  hud.gemsText = ui.hudGems;

  // Play starts the run in place (the full main menu replaces this wiring).
  ui.playButton->AddListener([] {
    auto* run = GameController::_instance;
    run->startScr->SetActive(false);
    run->gamePlayScr->SetActive(true);
    run->player->GetComponent<BallScriptTest>()->setEnabled(true);
    run->IsGameRunning = false;
  });
}

}  // namespace game::scenes
