#include "gameplay/game_controller.h"

#include "gameplay/ball_carrier.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/stair_movement.h"
#include "gameplay/run_setup.h"
#include "core/settings_keys.h"

namespace game {

template <Mode M>
void GameControllerT<M>::onCreate() {
  _instance = this;
  initialPos = engine::Vec3(0.0f);
  IsGameRunning = true;
}

template <Mode M>
void GameControllerT<M>::onEnable() {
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

template <Mode M>
void GameControllerT<M>::onStart() {
  engine::Engine& e = engine();
  run_setup::BuildStairRing<StaireMovementT<M>>(e, stairPrefs, stairContainer, initialPos);
  player = &run_setup::SpawnBall<BallScriptTestT<M>>(e, ballPrefs);
  playerParent = &e.Instantiate(ballParentPref, run_setup::kCarrierStart);

  if (auto* renderer = player->GetComponentInChildren<engine::MeshRenderer>(true)) {
    const engine::Texture* skin = Balltexture ? Balltexture : DefaultBalltexture;
    renderer->material().mainTexture = skin ? skin->name : std::string();
  }
  engine::Settings& store = e.settings();
  if (store.HasKey(keys::HighScore)) highScore = store.GetInt(keys::HighScore);
}

template <Mode M>
void GameControllerT<M>::onUpdate() {
  if (engine().input().KeyDown(engine::Key::Escape) && IsGameRunning && popUpPanel) popUpPanel->SetActive(true);
}

template <Mode M>
void GameControllerT<M>::IncreaseSpeedOfBall(float timescale) {
  engine().time().timeScale = timescale;
}

template <Mode M>
void GameControllerT<M>::onDisable() {
  for (engine::Button* b : {btnYes, btnNo, btnClose})
    if (b) b->RemoveAllListeners();
}

template <Mode M>
void GameControllerT<M>::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

template class GameControllerT<Mode::Endless>;

}  // namespace game
