#include "challenge/challenge_ball_controller.h"

#include "challenge/challenge_game_controller.h"
#include "challenge/level_selection.h"
#include "challenge/winner_screen.h"
#include "gameplay/ball_controller.h"
#include "gameplay/ball_carrier.h"
#include "gameplay/camera_controller.h"
#include "gameplay/run_end.h"
#include "gameplay/run_setup.h"
#include "core/play_sound.h"
#include "core/settings_keys.h"

namespace game {

template <Mode M>
void ChallengeBallControllerT<M>::onEnable() {
  engine().SetTimeScale(1.0f);  // every run starts at normal speed
  if constexpr (rules.coinlessLandingFails) {
    this->DeActivateFirstStairs = false;
    this->IsCoinHitted = true;
  }
}

template <Mode M>
void ChallengeBallControllerT<M>::onStart() {
  num = 0;
  firstIndex = 0;
  if (RunState* run = RequireRun<M>(engine(), "the contact rules count the stair ring"))
    lastIndex = static_cast<int>(run->stairContainer.size()) - 1;
  block = engine::ColorOverride();
  allColor = kStairPalette;
}

// Obstacles first: an end of the run outranks anything else touched in the same step.
template <Mode M>
void ChallengeBallControllerT<M>::onContactBegin(engine::Collider& other) {
  engine::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Obstacle")) hitObstacle();
  if (obj.CompareTag("Stair")) landOnStair();
  if (obj.CompareTag("WinnerStair")) reachWinnerStair();
  if (obj.CompareTag("Coin")) collectCoin(obj);
}

template <Mode M>
void ChallengeBallControllerT<M>::onContactEnd(engine::Collider& other) {
  engine::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Stair")) {
    flag2 = true;
    if constexpr (rules.coinlessLandingFails) this->IsCoinHitted = true;
  }
  if (obj.CompareTag("Coin")) colourCoin(obj, coinColor[0]);
}

template <Mode M>
void ChallengeBallControllerT<M>::landOnStair() {
  if constexpr (rules.coinlessLandingFails) {
    if (!this->DeActivateFirstStairs) {
      this->DeActivateFirstStairs = true;  // the first landing needs no coin
    } else if (this->IsCoinHitted) {
      hitObstacle();  // landed with no coin since the last stair: the run fails as on an obstacle
      return;
    }
  }
  if (RunState* run = RequireRun<M>(engine(), "a landing scores")) run->currentScore += rules.pointsPerLanding;
  const bool sound = rules.landingSound == LandingSound::Always ||
                     (rules.landingSound == LandingSound::UnlessCoinSinceLeaving && flag2);
  if (sound) PlaySound("BallHitStairs");
  if (rules.levelCounter == LevelCounter::Landings) countTowardsLevel();
}

// The stair colouring starts at the fourth coin of the run and, never re-armed, only then.
template <Mode M>
void ChallengeBallControllerT<M>::collectCoin(engine::GameObject& coin) {
  colourCoin(coin, coinColor[1]);
  flag2 = false;
  if constexpr (rules.coinlessLandingFails) this->IsCoinHitted = false;
  if (RunState* run = RequireRun<M>(engine(), "a coin scores")) run->currentScore += rules.pointsPerCoin;
  PlaySound("CoinCollect");
  if (coinScoreManager >= 4 && flag3) StartRoutine(SettingMaterialOnStairs());
  ++coinScoreManager;
  if (rules.levelCounter == LevelCounter::Coins) countTowardsLevel();
}

// The first N + 1 counts each recycle a stair; the next places the winner stair one step
// above the topmost stair, once; later ones change nothing.
template <Mode M>
void ChallengeBallControllerT<M>::countTowardsLevel() {
  auto* run = ChallengeGameControllerT<M>::_instance;
  if (!run) return;
  if (numberOfCurrentStairs <= run->numberOfStairFordifferentLeve) {
    run_setup::RecycleLowestStair(run->stairContainer, firstIndex, lastIndex);
    IsGeneratedWinnerStairs = true;
    ++numberOfCurrentStairs;
  } else if (IsGeneratedWinnerStairs) {
    IsGeneratedWinnerStairs = false;
    run->winnerStair = &engine().Instantiate(run->winnerStairPref);
    run->winnerStair->transform().setPosition(run_setup::StepAbove(*run->stairContainer[lastIndex]));
  }
}

// A level played without the level menu (a scene loaded directly) has no key: nothing is
// stored, but the run still ends as a win.
template <Mode M>
void ChallengeBallControllerT<M>::reachWinnerStair() {
  run_end::StopCarrier<M>(ChallengeGameControllerT<M>::_instance);
  if (auto* run = ChallengeGameControllerT<M>::_instance; run && run->winnerScr) run->winnerScr->SetActive(true);
  if (const auto& key = LevelSelection::gameTypeName)
    engine().settings().SetString(*key, stored::LevelCompleted);
  else
    engine().log().info("level won with no level chosen: nothing stored");
  showBanner(kWon);
}

template <Mode M>
void ChallengeBallControllerT<M>::hitObstacle() {
  engine::Engine& e = engine();
  PlaySound("BallHitObstacle");
  if (smokeParticle) e.Destroy(e.Instantiate(smokeParticle, transform().position()), 2.0f);
  run_end::ShakeCamera<M>(e);
  gameObject().SetActive(false);  // becoming invisible follows: the out-of-view steps run too
  auto* run = ChallengeGameControllerT<M>::_instance;
  run_end::StopCarrier<M>(run);
  if (run && run->winnerScr) run->winnerScr->SetActive(true);
  showBanner(kFailed);
  if (run) run->IsGameRunning = true;
}

template <Mode M>
void ChallengeBallControllerT<M>::onBecameInvisible() {
  auto* run = ChallengeGameControllerT<M>::_instance;
  if (!run) return;
  PlaySound("BallHitObstacle");
  run_end::ShakeCamera<M>(engine());
  if (run->winnerScr) run->winnerScr->SetActive(true);
  showBanner(kFailed);
  gameObject().SetActive(false);
  run_end::StopCarrier<M>(ChallengeGameControllerT<M>::_instance);
}

template <Mode M>
void ChallengeBallControllerT<M>::showBanner(const char* text) {
  if (WinnerScreen::_instance)
    WinnerScreen::_instance->WinnerShow(std::string(text));
  else
    engine().log().error(std::string("wiring: no winner screen to show \"") + text + "\"");
}

template <Mode M>
engine::Routine ChallengeBallControllerT<M>::SettingMaterialOnStairs() {
  flag3 = false;
  if (num >= static_cast<int>(allColor.size())) co_return;
  RunState* run = RequireRun<M>(engine(), "the stairs are recoloured");
  if (!run) co_return;
  for (engine::GameObject* stair : run->stairContainer) {
    if (auto* r = stair->GetComponent<engine::MeshRenderer>()) r->material().color = allColor[num];
    co_await engine::WaitSeconds(0.04f);
  }
  ++num;
}

template <Mode M>
void ChallengeBallControllerT<M>::colourCoin(engine::GameObject& coin, engine::Color32 c) {
  block.SetColor("_Color", c);
  if (auto* r = coin.GetComponent<engine::MeshRenderer>()) r->SetPropertyBlock(block);
}

SKYSTEP_FOR_EACH_CHALLENGE_MODE(ChallengeBallControllerT);

}  // namespace game
