#include "gameplay/ball_controller.h"

#include "core/play_sound.h"
#include "core/settings_keys.h"
#include "gameplay/ball_carrier.h"
#include "gameplay/camera_controller.h"
#include "gameplay/coin_chime.h"
#include "gameplay/game_controller.h"
#include "gameplay/run_end.h"
#include "gameplay/run_setup.h"
#include "gameplay/stair_movement.h"

namespace game {
namespace {

// The endless run's controller, or null after the wiring error line naming the step.
GameController* requireController(engine::Engine& e, const char* why) {
  return RequireRun<Mode::Endless>(e, why) ? GameController::_instance : nullptr;
}

}  // namespace

void BallController::onEnable() {
  engine().SetTimeScale(1.0f);  // every run starts at normal speed
}

void BallController::onStart() {
  num = 0;
  firstIndex = 0;
  if (RunState* run = RequireRun<Mode::Endless>(engine(), "the contact rules count the stair ring"))
    lastIndex = static_cast<int>(run->stairContainer.size()) - 1;
  block = engine::ColorOverride();
  allColor = kStairPalette;
}

void BallController::onContactBegin(engine::Collider& other) {
  engine::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Obstacle")) hitObstacle();
  if (obj.CompareTag("Stair")) landOnStair();
  if (obj.CompareTag("Coin")) collectCoin(obj);
  if (obj.CompareTag("Diamond")) collectDiamond(obj);
}

void BallController::onContactEnd(engine::Collider& other) {
  engine::GameObject& obj = other.gameObject();
  if (obj.CompareTag("Stair")) flag2 = true;
  if (obj.CompareTag("Coin")) colourCoin(obj, coinColor[0]);
}

void BallController::hitObstacle() {
  engine::Engine& e = engine();
  PlaySound("BallHitObstacle");
  if (smokeParticle) e.Destroy(e.Instantiate(smokeParticle, transform().position()), 2.0f);
  run_end::ShakeCamera<Mode::Endless>(e);
  auto* run = GameController::_instance;
  gameObject().SetActive(false);  // becoming invisible follows: the game-over screen shows
  run_end::StopCarrier<Mode::Endless>(run);
  if (run) run->IsGameRunning = true;
}

void BallController::landOnStair() {
  if (flag2) {
    PlaySound("BallHitStairs");
    coinScoreManager = 1;
    flag3 = true;
    addPoints(1);
  }
  if (RunState* run = RequireRun<Mode::Endless>(engine(), "a landing recycles the stair ring"))
    run_setup::RecycleLowestStair(run->stairContainer, firstIndex, lastIndex);
}

void BallController::collectCoin(engine::GameObject& coin) {
  colourCoin(coin, coinColor[1]);
  flag2 = false;
  static constexpr const char* kLabels[] = {"+2", "+3", "+4", "+5"};
  const int step = std::min(coinScoreManager, 4);
  PlaySound("CoinCollect", CoinChimePitch(step));
  addPoints(step + 1);
  if (coinScoreManager >= 4) {
    ++coinScoreManager;
    if (flag3) StartRoutine(SettingMaterialOnStairs());
  } else {
    ++coinScoreManager;
  }
  NumberVisible(coin, kLabels[step - 1]);
}

void BallController::collectDiamond(engine::GameObject& diamond) {
  flag2 = false;
  diamond.SetActive(false);
  PlaySound("DiamondCollect");
  addPoints(2);
  NumberVisible(diamond, "+2");
  if (GameController* run = requireController(engine(), "a diamond adds to the balance")) {
    run->numberOfGems += 1;
    engine().settings().SetInt(keys::Gems, run->numberOfGems);
  }
}

void BallController::addPoints(int points) {
  GameController* run = requireController(engine(), "the score grows");
  if (!run) return;
  run->currentScore += points;
  SettingHighScore();
}

void BallController::SettingHighScore() {
  GameController* run = requireController(engine(), "the best score is kept");
  if (!run) return;
  engine::Settings& store = engine().settings();
  run->highScore = run->currentScore;
  if (store.HasKey(keys::HighScore) && store.GetInt(keys::HighScore) >= run->highScore) {
    run->highScore = store.GetInt(keys::HighScore);
    return;
  }
  store.SetInt(keys::HighScore, run->highScore);
}

void BallController::NumberVisible(engine::GameObject& obj, const std::string& label) {
  if (obj.name().empty()) return;
  const char ch = obj.name().back();
  auto* stair = obj.GetComponentInParent<StaireMovement>();
  if (!stair) return;
  for (engine::TextMesh* point : stair->points) {
    const std::string& name = point->gameObject().name();
    if (name.empty() || name.back() != ch) continue;
    point->text = label;
    point->gameObject().SetActive(true);
    StartRoutine(NumberHide(&point->gameObject()));
    return;
  }
}

engine::Routine BallController::NumberHide(engine::GameObject* obj) {
  co_await engine::WaitSeconds(0.5f);
  obj->SetActive(false);
}

engine::Routine BallController::SettingMaterialOnStairs() {
  flag3 = false;
  // The palette is never wrapped: once used up, the track keeps its last colour.
  if (num >= static_cast<int>(allColor.size())) co_return;
  RunState* run = RequireRun<Mode::Endless>(engine(), "the stairs are recoloured");
  if (!run) co_return;
  for (engine::GameObject* stair : run->stairContainer) {
    if (auto* r = stair->GetComponent<engine::MeshRenderer>()) r->material().color = allColor[num];
    co_await engine::WaitSeconds(0.04f);
  }
  ++num;
}

void BallController::onBecameInvisible() {
  auto* run = GameController::_instance;
  if (!run) return;
  PlaySound("BallHitObstacle");
  run_end::ShakeCamera<Mode::Endless>(engine());
  if (run->gamePlayScr) run->gamePlayScr->SetActive(false);
  if (run->gameOverScr) run->gameOverScr->SetActive(true);
  gameObject().SetActive(false);
  run_end::StopCarrier<Mode::Endless>(run);
}

void BallController::colourCoin(engine::GameObject& coin, engine::Color32 c) {
  block.SetColor("_Color", c);
  if (auto* r = coin.GetComponent<engine::MeshRenderer>()) r->SetPropertyBlock(block);
}

}  // namespace game
