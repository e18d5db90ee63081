#include "gameplay/game_controller.h"

#include "gameplay/ball_carrier.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/stair_movement.h"
#include "gameplay/run_setup.h"
#include "core/settings_keys.h"

namespace game {

void GameController::onCreate() {
  _instance = this;
  CurrentRun<Mode::Endless> = this;
  initialPos = engine::Vec3(0.0f);
  IsGameRunning = true;
}

void GameController::onEnable() {
  run_setup::WireQuitPopup(engine(), popUpPanel, btnYes, btnNo, btnClose);

  engine::Settings& store = engine().settings();
  if (store.HasKey(keys::Gems)) numberOfGems = store.GetInt(keys::Gems);
  if (store.HasKey(keys::BallTextureName)) {
    const std::string wanted = store.GetString(keys::BallTextureName);
    for (const engine::Texture* t : Balltextures)
      if (t && t->name == wanted) {
        Balltexture = t;
        break;
      }
  }
}

void GameController::onStart() {
  engine::Engine& e = engine();
  run_setup::BuildStairRing<StaireMovement>(e, stairPrefs, stairContainer, initialPos);
  player = &run_setup::SpawnBall<BallScriptTest>(e, ballPrefs);
  playerParent = &e.Instantiate(ballParentPref, run_setup::kCarrierStart);

  if (auto* renderer = player->GetComponentInChildren<engine::MeshRenderer>(true)) {
    const engine::Texture* skin = Balltexture ? Balltexture : DefaultBalltexture;
    renderer->material().mainTexture = skin ? skin->name : std::string();
  }
  engine::Settings& store = e.settings();
  if (store.HasKey(keys::HighScore)) highScore = store.GetInt(keys::HighScore);
}

void GameController::onUpdate() {
  if (engine().input().KeyDown(engine::Key::Escape) && IsGameRunning && popUpPanel) popUpPanel->SetActive(true);
}

void GameController::IncreaseSpeedOfBall(float timescale) {
  engine().SetTimeScale(timescale);
}

void GameController::onDisable() {
  for (engine::Button* b : {btnYes, btnNo, btnClose})
    if (b) b->RemoveAllListeners();
}

void GameController::onDestroy() {
  if (_instance == this) _instance = nullptr;
  if (CurrentRun<Mode::Endless> == this) CurrentRun<Mode::Endless> = nullptr;
}

}  // namespace game
