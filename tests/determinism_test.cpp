// A seed and the bot's input reproduce a run exactly: the state after a few thousand frames
// hashes to the same value every time, in every build.
#include "fnv.h"
#include "game_world.h"
#include "skystep_process.h"
#include "temp_dir.h"

#include "ads/ad_manager.h"
#include "autoplay/autoplay_bot.h"
#include "replay/state_hash.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using namespace skystep_test;

namespace {

// Plays `frames` frames from launch with the bot and hashes every object's place and state.
// There is no ad SDK here, so that the golden value below pins the game's own rules; the
// sessions further down play with ads.
std::uint64_t PlayAndHash(std::uint64_t seed, int frames) {
  game::AdManager::CounterForShowngAds = 0;  // a process-wide count: start each run afresh
  platform::standins::StandinServices standins;
  engine::Engine eng(standins.services(/*withAds=*/false));
  platform::headless::HeadlessHost host(eng);
  game::RegisterGame(eng);
  eng.random().Seed(seed);
  eng.tweens().Seed(seed);
  game::autoplay::BotOptions options;
  options.seed = seed;
  game::autoplay::AutoplayBot bot(options);
  host.setFrameHook([&](engine::Engine& e, engine::InputFrame& in) { bot(e, in); });
  host.Start(game::kLaunchScene);
  host.Step(frames);
  game::replay::StateHasher f;
  f.state(eng);
  f.value(bot.plays());
  return f.hash();
}

constexpr std::uint64_t kGolden = 3308346354827017424ull;

TEST(Determinism, ASeedAndTheBotsInputReplayARunExactly) {
  // Long enough for the splash, the menu, a run at top speed, a game over and a restart.
  constexpr int kFrames = 4000;
  const std::uint64_t first = PlayAndHash(3, kFrames);
  EXPECT_EQ(PlayAndHash(3, kFrames), first);
  EXPECT_NE(PlayAndHash(4, kFrames), first);  // the seed matters
  // The golden value: any change to the rules, the scene data or the engine's order of
  // events moves it. Update it deliberately, with the change that moved it.
  EXPECT_EQ(first, kGolden) << "hash " << first;
}

}  // namespace

namespace {

// Keeps every core busy until destroyed: the machine's load a concurrent run meets.
class BusyCores {
 public:
  BusyCores() {
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      threads_.emplace_back([this] {
        volatile std::uint64_t x = 0;
        while (!stop_) x = x + 1;
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace

// A sanitizer build runs the game several times slower: a shorter session still meets many
// ad checkpoints and stays well inside the child's silence limit with every core busy.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr const char* kSessionSeconds = "600";
#else
constexpr const char* kSessionSeconds = "3000";
#endif

TEST(Determinism, TheSameSeedGivesTheSameSessionWithAdsSideBySideUnderLoad) {
  // Ads that take half a second to load and fail a third of the time: whether one is ready
  // at a checkpoint depends on when the SDK's answers arrive, which the machine's load
  // must not decide.
  constexpr int kRuns = 4;
  std::vector<std::unique_ptr<TempDir>> dirs;
  std::vector<std::unique_ptr<SkystepProcess>> runs;
  {
    BusyCores load;
    for (int i = 0; i < kRuns; ++i) {
      dirs.push_back(std::make_unique<TempDir>());
      runs.push_back(std::make_unique<SkystepProcess>(std::vector<std::string>{
          "--headless", "--autoplay", "--seed", "3", "--seconds", kSessionSeconds, "--ad-load-delay", "0.5",
          "--ad-failure-rate", "0.33", "--data-dir", dirs.back()->path().string()}));
    }
    std::vector<nlohmann::json> summaries;
    for (auto& run : runs) {
      const ProcessResult r = run->finish();
      ASSERT_EQ(r.exitCode, 0) << r.err;
      nlohmann::json j = nlohmann::json::parse(r.out);
      j.erase("wall_seconds");  // the one field that is the machine's
      summaries.push_back(std::move(j));
    }
    EXPECT_GT(summaries[0]["ads_shown"].get<int>(), 0) << "no ad was shown: the test would prove nothing";
    for (int i = 1; i < kRuns; ++i) EXPECT_EQ(summaries[static_cast<std::size_t>(i)], summaries[0]) << "run " << i;
  }
}
