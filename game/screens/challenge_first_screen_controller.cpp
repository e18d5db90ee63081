#include "screens/challenge_first_screen_controller.h"

#include "gameplay/run_state.h"
#include "ads/ad_manager.h"
#include "gameplay/ball_bounce.h"
#include "screens/hand_hint.h"
#include "core/play_sound.h"

namespace game {

template <Mode M>
void ChallengeFirstScreenControllerT<M>::onStart() {
  hand_hint::Place(handImage, startPosition, left);
  if (game_startBtn) game_startBtn->AddListener([this] { startPlaying(); });
}

template <Mode M>
void ChallengeFirstScreenControllerT<M>::onUpdate() {
  hand_hint::Slide(engine(), handImage, destination, startPosition);
}

// The challenge HUD shows as the scene set it up: the controller holds no HUD to switch on.
template <Mode M>
void ChallengeFirstScreenControllerT<M>::startPlaying() {
  ++AdManager::CounterForShowngAds;
  PlaySound("ButtonClick");
  RunState* run = CurrentRun<M>;
  if (!run) return;
  if (run->startScr) run->startScr->SetActive(false);
  if (auto* ball = engine::Require<typename ModeTypes<M>::Bounce>(run->player, "the run's ball bounce")) ball->setEnabled(true);
  run->IsGameRunning = false;
}

SKYSTEP_FOR_EACH_CHALLENGE_MODE(ChallengeFirstScreenControllerT);

}  // namespace game
