#include "autoplay/autoplay_bot.h"

#include "core/challenge_rules.h"
#include "gameplay/steering.h"
#include "scenes/challenge_scene.h"
#include "scenes/main_scene.h"
#include "core/scene_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace game::autoplay {
namespace {

// Height of the ball above the next stair's base below which the bot keeps its finger still.
constexpr float kSafeHeight = 1.7f;
// Drag distance in pixels that moves the ball one world unit.
float pixelsPerUnit(const engine::InputFrame& in) {
  return static_cast<float>(in.screenWidth) / steering::kUnitsPerScreenWidth;
}
// Compared by its bits: -0 and 0 may aim differently.
std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

AutoplayBot::AutoplayBot(BotOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      paths_{.play = {scenes::paths::PlayButton},
             .levels = {scenes::paths::LevelsButton},
             .hud = {scenes::paths::Hud},
             .gameOver = {scenes::paths::GameOver},
             .restart = {scenes::paths::Restart},
             .challengePlay = {scenes::challenge_paths::PlayButton},
             .adClose = {options_.adClosePath}} {}

bool AutoplayBot::activeAt(engine::Engine& e, SceneLookups::Path& path) {
  engine::GameObject* o = lookups_.Find(e, path);
  return o && o->activeInHierarchy();
}

// The ball in play: the last active root object of that name.
engine::GameObject* AutoplayBot::findBall(engine::Engine& e) {
  engine::GameObject* ball = nullptr;
  for (engine::GameObject* o : lookups_.Balls(e))
    if (o->activeInHierarchy()) ball = o;
  return ball;
}

void AutoplayBot::releasePointer(engine::InputFrame& in) {
  in.pointerHeld = false;
  steering_ = false;
}

bool AutoplayBot::tapObject(engine::Engine& e, engine::InputFrame& in, engine::GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  const engine::Vec4 r = e.ui().ScreenRect(*obj);
  tapAt_ = engine::Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  in.pointerPosition = tapAt_;
  in.pointerHeld = true;
  tap_ = Tap::Down;
  steering_ = false;
  return true;
}

void AutoplayBot::operator()(engine::Engine& e, engine::InputFrame& in) {
  noteLevelEnd();
  const double now = e.time().unscaledTime;
  if (tap_ == Tap::Down) {  // finish a tap: release where it was pressed
    in.pointerPosition = tapAt_;
    in.pointerHeld = false;
    tap_ = Tap::None;
    waitUntil_ = now + 0.2;
    return;
  }
  if (e.activeSceneIndex() != lastScene_) {
    lastScene_ = e.activeSceneIndex();
    waitUntil_ = now + options_.menuDelay;
    trackingRun_ = false;
    releasePointer(in);
  }
  if (now < waitUntil_) return;

  SceneLookups::Path& adClose = paths_.adClose;
  if (e.ads() && !adClose.path.empty() && activeAt(e, adClose)) {  // an interstitial covers the game: close it
    if (tapObject(e, in, lookups_.Find(e, adClose))) ++adsClosed_;
    return;
  }
  const int scene = e.activeSceneIndex();
  if (const levels::LevelMode* mode = levels::ModeOfScene(scene))
    playChallenge(e, in, *mode);
  else if (scene == scenes::kLevelMenuScene)
    chooseLevel(e, in);
  else if (scene == scenes::kMainScene && !options_.levels.empty())
    tapObject(e, in, lookups_.Find(e, paths_.levels));  // the main menu's way to the level menu
  else
    playEndless(e, in, now);
}

void AutoplayBot::noteLevelEnd() {
  const std::optional<LevelOutcome> end = levelEnds_.Next();
  if (!end) return;
  // The level the bot chose is won: on to the next. A failed one is chosen again.
  if (*end == LevelOutcome::Won && playing_ == nextLevel_) ++nextLevel_;
  playing_.reset();
}

void AutoplayBot::playEndless(engine::Engine& e, engine::InputFrame& in, double now) {
  if (activeAt(e, paths_.play)) {
    if (tapObject(e, in, lookups_.Find(e, paths_.play))) ++plays_;
    return;
  }
  if (activeAt(e, paths_.gameOver)) {
    if (trackingRun_) overSince_ = now;  // the run just ended: read the screen a moment
    trackingRun_ = false;
    releasePointer(in);
    if (now - overSince_ >= options_.restartDelay && activeAt(e, paths_.restart)) {
      if (tapObject(e, in, lookups_.Find(e, paths_.restart))) ++restarts_;
      waitUntil_ = now + 1.0;
    }
    return;
  }
  engine::GameObject* ball = findBall(e);
  if (ball && activeAt(e, paths_.hud)) steer(e, in, *ball, Steering{});
}

void AutoplayBot::chooseLevel(engine::Engine& e, engine::InputFrame& in) {
  if (nextLevel_ >= options_.levels.size()) return;  // nothing (more) to play
  const levels::LevelRef& level = options_.levels[nextLevel_];
  if (tapObject(e, in, lookups_.Find(e, levels::LevelButtonPath(level.mode, level.number)))) playing_ = nextLevel_;
}

// Any challenge scene, chosen by the bot or started in: press play, then steer as the mode
// steers until the banner is up.
void AutoplayBot::playChallenge(engine::Engine& e, engine::InputFrame& in, const levels::LevelMode& mode) {
  if (ShownOutcome()) {  // the banner is up: the winner screen takes the bot back
    trackingRun_ = false;
    releasePointer(in);
    return;
  }
  if (activeAt(e, paths_.challengePlay)) {
    if (tapObject(e, in, lookups_.Find(e, paths_.challengePlay))) ++plays_;
    return;
  }
  const ChallengeRules& rules = RulesOf(mode.mode);
  if (engine::GameObject* ball = findBall(e)) steer(e, in, *ball, Steering{rules.steeringSign, rules.coinlessLandingFails});
}

float AutoplayBot::chooseLaneX(const engine::Engine& e, const engine::GameObject& stair, const Steering& how) {
  const float z = stair.transform().position().z;
  if (&stair != judgedStair_ || z != judgedZ_) {  // a new stair to land on: judge it once
    judgedStair_ = &stair;
    judgedZ_ = z;
    mistake_ = random_.Value01() < options_.mistakeRate;
    ++judgements_;
  }
  const StairReading::Worth worth{.coin = how.coinEveryBounce ? 100.0f : 3.0f};
  const std::vector<StairReading::Lane>& lanes = reading_.Read(e, stair, worth);
  const Aim aim{reading_.changes(), judgements_, bitsOf(commandedX_)};
  if (aim_ != aim) {
    aim_ = aim;
    aimX_ = bestLaneX(lanes);
  }
  return aimX_;
}

float AutoplayBot::bestLaneX(const std::vector<StairReading::Lane>& lanes) const {
  auto blockedNear = [&](float x) {
    for (const StairReading::Lane& l : lanes)
      if (l.blocked && std::abs(l.x - x) < 1.25f) return true;
    return false;
  };
  if (mistake_ && !lanes.empty()) return lanes[static_cast<std::size_t>(judgedZ_) % lanes.size()].x;
  float bestX = commandedX_, bestScore = -std::numeric_limits<float>::max();
  for (const StairReading::Lane& lane : lanes) {
    if (lane.blocked) continue;
    float score = lane.value - 0.35f * std::abs(lane.x - commandedX_);
    if (blockedNear(lane.x)) score -= 0.8f;  // a neighbour's obstacle leaves little room
    if (score > bestScore) {
      bestScore = score;
      bestX = lane.x;
    }
  }
  return bestX;
}

void AutoplayBot::steer(engine::Engine& e, engine::InputFrame& in, engine::GameObject& ball, const Steering& how) {
  const engine::Vec3 at = ball.transform().position();
  if (!trackingRun_) {  // a new run: the ball starts where it is
    trackingRun_ = true;
    commandedX_ = at.x;
    // Its stairs are new objects, whatever their addresses: a stair of the new ring may sit
    // where one of the last ring did, at the same place, and must still be judged afresh.
    judgedStair_ = nullptr;
  }
  // Move only while the ball is high: low down it would brush the obstacles of the stair it
  // is leaving, or arrive sideways into those of the stair it lands on.
  const engine::GameObject* stair = nextStair_.Find(e, lookups_.Stairs(e), at.z);
  if (!stair || at.y - stair->transform().position().y < kSafeHeight) {
    if (steering_) releasePointer(in);
    return;
  }
  const float target = chooseLaneX(e, *stair, how);
  const float maxStep = options_.maxSteerSpeed * e.time().unscaledDeltaTime;
  const float step = std::clamp(target - commandedX_, -maxStep, maxStep);
  if (std::abs(step) < 1e-4f) {
    if (steering_) releasePointer(in);
    return;
  }
  const float px = step * pixelsPerUnit(in) * how.sign;
  const float width = static_cast<float>(in.screenWidth);
  if (!steering_ || fingerX_ + px < 1.0f || fingerX_ + px > width - 2.0f) {
    // Put the finger down near the middle; pressing moves nothing, only moving does.
    fingerX_ = width * 0.5f;
    in.pointerPosition = engine::Vec2(fingerX_, static_cast<float>(in.screenHeight) * 0.75f);
    if (steering_) {
      releasePointer(in);  // lift first; the press comes next frame
      return;
    }
    in.pointerHeld = true;
    steering_ = true;
    return;
  }
  fingerX_ += px;
  in.pointerPosition.x = fingerX_;
  in.pointerHeld = true;
  commandedX_ += step;
}

}  // namespace game::autoplay
