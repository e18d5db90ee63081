// The session's statistics look at the ring and the game-over screen only after frames in
// which something was switched on or off. Over an endless bot session of quick runs, with
// restarts, they equal after every frame what a watcher reading the whole ring and the
// screen after every frame counts: landings, finished scores, the score in play, diamonds.
#include "headless_fixture.h"

#include "autoplay/autoplay_bot.h"
#include "autoplay/run_stats.h"
#include "gameplay/game_controller.h"
#include "gameplay/run_setup.h"
#include "scenes/game.h"
#include "standins/ad_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Reads every stair's z and the game-over screen after every frame.
struct EveryFrameWatch {
  void Observe() {
    auto* run = game::GameController::_instance;
    if (!run || run->stairContainer.empty()) {
      watched = nullptr;
      inProgress.reset();
      return;
    }
    float top = 0.0f;
    for (const engine::GameObject* stair : run->stairContainer) top = std::max(top, stair->transform().position().z);
    if (run != watched || top + 0.5f < topZ) {
      watched = run;
      topZ = top;
      overShown = false;
    }
    if (top > topZ + 0.5f) landings += static_cast<long>((top - topZ + 0.5f) / game::run_setup::kStairRun);
    topZ = top;
    gems = run->numberOfGems;
    const bool over = run->gameOverScr && run->gameOverScr->activeInHierarchy();
    if (over && !overShown) scores.push_back(run->currentScore);
    overShown = over;
    inProgress = !run->IsGameRunning && !over ? std::optional<int>(run->currentScore) : std::nullopt;
  }
  const void* watched = nullptr;
  float topZ = 0.0f;
  bool overShown = false;
  long landings = 0;
  int gems = 0;
  std::vector<int> scores;
  std::optional<int> inProgress;
};

TEST(RunStatsTest, CountsWhatAWatcherOfEveryFrameCounts) {
  skystep_test::HeadlessWorld world;
  game::autoplay::BotOptions options;
  options.mistakeRate = 0.25f;  // short runs: many restarts in a few minutes
  options.adClosePath = platform::standins::kAdClosePath;
  game::autoplay::AutoplayBot bot(options);
  game::autoplay::RunStats stats;
  EveryFrameWatch watch;
  game::RegisterGame(world.engine);
  world.host.setFrameHook([&](engine::Engine& e, engine::InputFrame& in) { bot(e, in); });
  int frame = 0;
  world.engine.onFrameEnd = [&] {
    if (::testing::Test::HasFailure()) return;  // the first difference says it all
    stats.Observe(world.engine);
    watch.Observe();
    ++frame;
    ASSERT_EQ(stats.landings(), watch.landings) << "frame " << frame;
    ASSERT_EQ(stats.scores(), watch.scores) << "frame " << frame;
    ASSERT_EQ(stats.inProgressScore(), watch.inProgress) << "frame " << frame;
    ASSERT_EQ(stats.gems(), watch.gems) << "frame " << frame;
  };
  world.host.Start(game::kLaunchScene);
  world.host.Step(60 * 300);
  EXPECT_GE(stats.runs(), 4) << "the session needs restarts to show the new rings counted afresh";
  EXPECT_GE(stats.landings(), 50);
}

}  // namespace
