// The game in the headless world: every scene registered, the main scene started, and
// helpers to read the run's state and to force a stair's contents.
#pragma once

#include "headless_fixture.h"

#include "ads/ad_manager.h"
#include "gameplay/ball_controller.h"
#include "gameplay/ball_carrier.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/stair_movement.h"
#include "scenes/game.h"
#include "scenes/main_scene.h"
#include "scenes/templates.h"

#include <functional>
#include <map>
#include <optional>

namespace skystep_test {

// What a forced stair holds: the lanes (0..4) of its coin and diamond, or none.
struct StairPattern {
  std::optional<int> coin, diamond, obstacle;
};

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(std::uint64_t seed = 1) {
    game::AdManager::CounterForShowngAds = 0;  // a process-wide count: every test starts afresh
    game::RegisterGame(engine);
    engine.random().Seed(seed);
    engine.tweens().Seed(seed);
  }
  void start() {
    host.Start(game::scenes::kMainScene);
    host.Step(2);  // the controller's first frame builds the track, the ball's first frame follows
  }
  void play() { ASSERT_TRUE(host.Click(game::scenes::paths::PlayButton)); }

  game::GameController& run() { return *game::GameController::_instance; }
  game::BallController& rules() { return *run().player->GetComponent<game::BallController>(); }
  engine::GameObject& ball() { return *run().player; }

  // Rewrites the contents of every stair, whenever it is drawn, by its place on the track
  // (stair k stands at z = 2k; the first landing is on stair 3): scene data forcing the
  // case under test instead of luck.
  void forceStairs(std::function<StairPattern(int stairIndex)> pattern) {
    engine.onFrameEnd = [this, pattern] { applyPattern(pattern); };
    forced_.clear();
    applyPattern(pattern);
  }
  void applyPattern(const std::function<StairPattern(int)>& pattern) {
    for (engine::GameObject* stair : run().stairContainer) {
      const int index = static_cast<int>(std::lround(stair->transform().position().z / 2.0f));
      if (forced_[stair] == index + 1) continue;  // already forced since it was drawn
      forced_[stair] = index + 1;
      const StairPattern p = pattern(index);
      auto* steps = stair->GetComponent<game::StaireMovement>();
      for (int lane = 0; lane < game::scenes::kLaneCount; ++lane) {
        steps->coinCont[lane]->SetActive(p.coin == lane);
        steps->diamondCont[lane]->SetActive(p.diamond == lane);
        steps->obstacleCont[lane]->SetActive(p.obstacle == lane);
      }
    }
  }
  // Runs until the ring has been recycled `landings` more times; returns the score after each.
  std::vector<int> scoresPerLanding(int landings, int maxFrames = 20000) {
    std::vector<int> scores;
    int seen = recycled();
    host.RunUntil(
        [&] {
          if (recycled() != seen) {
            seen = recycled();
            scores.push_back(run().currentScore);
          }
          return static_cast<int>(scores.size()) >= landings;
        },
        maxFrames);
    return scores;
  }
  // Stair contacts so far, counted from the ring's top stair.
  int recycled() {
    float top = 0;
    for (auto* s : run().stairContainer) top = std::max(top, s->transform().position().z);
    return static_cast<int>(std::lround((top - 28.0f) / 2.0f));
  }

  std::map<engine::GameObject*, int> forced_;
  HeadlessWorld world;
  engine::Engine& engine = world.engine;
  platform::headless::HeadlessHost& host = world.host;
};

}  // namespace skystep_test
