#include "challenge/challenge_game_controller.h"

#include "challenge/challenge_stair_movement.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/run_setup.h"
#include "core/settings_keys.h"

namespace game {

template <Mode M>
void ChallengeGameControllerT<M>::onCreate() {
  _instance = this;
  CurrentRun<M> = this;
  initialPos = engine::Vec3(0.0f);
}

// The level menu stores the chosen level's length just before it loads the scene.
template <Mode M>
void ChallengeGameControllerT<M>::onEnable() {
  engine::Settings& store = engine().settings();
  if (store.HasKey(keys::NumberOfStairs)) numberOfStairFordifferentLeve = store.GetInt(keys::NumberOfStairs);
  currentScore = 0;
}

// No ball skin, no stored balance or best score: a challenge is played with the template's
// ball. The popup's handlers stay for the scene's life.
template <Mode M>
void ChallengeGameControllerT<M>::onStart() {
  engine::Engine& e = engine();
  using Types = ModeTypes<M>;
  run_setup::BuildStairRing<typename Types::Stair>(e, stairPrefs, stairContainer, initialPos);
  player = &run_setup::SpawnBall<typename Types::Bounce>(e, ballPrefs);
  playerParent = &e.Instantiate(ballParentPref, run_setup::kCarrierStart);
  run_setup::WireQuitPopup(e, popUpPanel, btnYes, btnNo, btnClose);
}

template <Mode M>
void ChallengeGameControllerT<M>::onUpdate() {
  if (engine().input().KeyDown(engine::Key::Escape) && IsGameRunning && popUpPanel) popUpPanel->SetActive(true);
}

template <Mode M>
void ChallengeGameControllerT<M>::IncreaseSpeedOfBall(float timescale) {
  engine().SetTimeScale(timescale);
}

template <Mode M>
void ChallengeGameControllerT<M>::onDestroy() {
  if (_instance == this) _instance = nullptr;
  if (CurrentRun<M> == this) CurrentRun<M> = nullptr;
}

SKYSTEP_FOR_EACH_CHALLENGE_MODE(ChallengeGameControllerT);

}  // namespace game
