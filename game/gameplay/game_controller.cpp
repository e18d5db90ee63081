#include "gameplay/game_controller.h"

#include "gameplay/ball_parent_script_test.h"
#include "gameplay/ball_script_test.h"
#include "gameplay/staire_movement.h"
#include "screens/settings_keys.h"

namespace game {

template <Mode M>
void GameControllerT<M>::onCreate() {
  _instance = this;
  initialPos = engine::Vec3(0.0f);
  IsGameRunning = true;
}

template <Mode M>
void GameControllerT<M>::onEnable() {
  if (btnYes) btnYes->AddListener([this] { engine().Quit(); });
  if (btnNo) btnNo->AddListener([this] { popUpPanel->SetActive(false); });
  if (btnClose) btnClose->AddListener([this] { popUpPanel->SetActive(false); });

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
  for (int i = 0; i < kStairCount; ++i) {
    engine::GameObject& stair = e.Instantiate(stairPrefs, initialPos);  // draws itself at score 0
    stairContainer.push_back(&stair);
    initialPos.y += kStairRise;
    initialPos.z += kStairRun;
    if (i <= 3) stair.GetComponent<StaireMovementT<M>>()->DestroyeAllHardel_Coin();  // bare start
  }

  player = &e.Instantiate(ballPrefs, engine::Vec3(0, 5, 6));
  if (auto* body = player->GetComponent<engine::Rigidbody>()) body->isKinematic = true;  // scripted bounce
  player->GetComponent<BallScriptTestT<M>>()->setEnabled(false);  // rests until play

  playerParent = &e.Instantiate(ballParentPref, engine::Vec3(0, 2.8f, 6));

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
