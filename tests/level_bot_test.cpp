// The bot in the challenge modes: choosing levels from the command line, and playing them
// from the main menu through the level menu, through input alone, as the summary counts.
#include "headless_fixture.h"
#include "temp_dir.h"

#include "ads/ad_manager.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/run_stats.h"
#include "challenge/level_selection.h"
#include "scenes/levels.h"
#include "scenes/game.h"
#include "core/scene_index.h"
#include "standins/ad_overlay.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levels = game::levels;
using game::autoplay::AutoplayBot;
using game::autoplay::BotOptions;
using game::autoplay::RunStats;
using skystep_test::HeadlessWorld;

namespace {

using Counts = std::map<std::string, int>;

// A launch with the bot at the controls and the summary's counters watching.
struct BotSession {
  explicit BotSession(std::vector<levels::LevelRef> plan, float mistakeRate = 0.0f) : bot(options(std::move(plan), mistakeRate)) {
    game::AdManager::CounterForShowngAds = 0;
    game::LevelSelection::gameTypeName.reset();
    game::RegisterGame(world.engine);
    world.host.setFrameHook([this](engine::Engine& e, engine::InputFrame& in) { bot(e, in); });
    world.engine.onFrameEnd = [this] { stats.Observe(world.engine); };
  }
  static BotOptions options(std::vector<levels::LevelRef> plan, float mistakeRate) {
    BotOptions o;
    o.levels = std::move(plan);
    o.mistakeRate = mistakeRate;
    o.adClosePath = platform::standins::kAdClosePath;
    return o;
  }
  void launch() { world.host.Start(game::kLaunchScene); }
  bool onLevelMenu() { return world.engine.activeSceneIndex() == game::scenes::kLevelMenuScene; }
  bool crownShown(std::string_view mode, int number) {
    engine::GameObject* crown = world.engine.FindByPath(levels::LevelCrownPath(mode, number));
    return crown && crown->activeInHierarchy();
  }

  HeadlessWorld world;
  AutoplayBot bot;
  RunStats stats;
};

constexpr int kFramesPerLevel = 60 * 120;  // two minutes of play: far more than a first level takes

}  // namespace

TEST(LevelChoiceTest, OneLevelByModeAndNumberOrAllOfThemInMenuOrder) {
  using Plan = std::vector<levels::LevelRef>;
  EXPECT_EQ(levels::ParseLevelChoice("Common:3"), Plan({{"Common", 3}}));
  EXPECT_EQ(levels::ParseLevelChoice("PerfectBounce:10"), Plan({{"PerfectBounce", 10}}));

  const std::optional<Plan> all = levels::ParseLevelChoice("all");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 40u);
  EXPECT_EQ(all->front(), (levels::LevelRef{"Common", 1}));
  EXPECT_EQ((*all)[10], (levels::LevelRef{"Reverse", 1}));
  EXPECT_EQ((*all)[29], (levels::LevelRef{"UpsideDown", 10}));
  EXPECT_EQ(all->back(), (levels::LevelRef{"PerfectBounce", 10}));

  for (const char* bad : {"", "Common", "Common3", "Common:", ":3", "common:3", "Common:0", "Common:11", "Common:3x",
                          "Common:-1", "Common: 3", "All", "Endless:1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(levels::ParseLevelChoice(bad), std::nullopt);
  }
}

// Without its deliberate misjudging the bot wins the first level of every mode at the first
// try: from the launch through the main menu and the level menu, one level after another,
// each won level crowned when the winner screen brings the bot back.
TEST(LevelBotTest, WinsTheFirstLevelOfEveryModeOneAfterAnother) {
  BotSession s({{"Common", 1}, {"Reverse", 1}, {"UpsideDown", 1}, {"PerfectBounce", 1}});
  s.launch();
  ASSERT_TRUE(s.world.host.RunUntil([&] { return s.bot.levelsDone(); }, 4 * kFramesPerLevel));
  ASSERT_TRUE(s.world.host.RunUntil([&] { return s.onLevelMenu(); }, 60 * 5));
  s.world.host.Step(2);

  EXPECT_EQ(s.stats.levelsWon(), (Counts{{"Common1", 1}, {"Reverse1", 1}, {"UpsideDown1", 1}, {"PerfectBounce1", 1}}));
  EXPECT_EQ(s.stats.levelsFailed(), Counts{});
  EXPECT_EQ(s.bot.plays(), 4);
  for (const levels::LevelMode& mode : levels::Modes()) {
    SCOPED_TRACE(std::string(mode.name));
    EXPECT_EQ(s.world.settings.GetString(levels::LevelKey(mode.name, 1)), "1");
    EXPECT_TRUE(s.crownShown(mode.name, 1));
    EXPECT_FALSE(s.crownShown(mode.name, 2));
  }
}

// A bot that misjudges every stair loses, and a loss stores nothing: a level won before
// keeps its "1" and its crown. The bot plays the lost level again.
TEST(LevelBotTest, AFailedLevelIsCountedStoresNothingAndIsPlayedAgain) {
  BotSession s({{"PerfectBounce", 1}}, /*mistakeRate=*/1.0f);
  s.world.settings.SetString("PerfectBounce1", "1");
  s.launch();
  ASSERT_TRUE(s.world.host.RunUntil([&] { return s.stats.levelsFailed().count("PerfectBounce1") && s.onLevelMenu(); },
                                    kFramesPerLevel));
  s.world.host.Step(2);
  EXPECT_EQ(s.stats.levelsFailed(), (Counts{{"PerfectBounce1", 1}}));
  EXPECT_EQ(s.stats.levelsWon(), Counts{});
  EXPECT_FALSE(s.bot.levelsDone());
  EXPECT_EQ(s.world.settings.GetString("PerfectBounce1"), "1");
  EXPECT_TRUE(s.crownShown("PerfectBounce", 1));

  ASSERT_TRUE(s.world.host.RunUntil([&] { return s.world.engine.activeSceneIndex() == game::scenes::kPerfectBounceScene; },
                                    60 * 5));
  EXPECT_EQ(game::LevelSelection::gameTypeName, std::optional<std::string>("PerfectBounce1"));
}

// The executable: the summary line counts the levels by key, and the run ends once the bot
// has won what it was asked to, well before its seconds are up.
TEST(LevelBotTest, TheHeadlessSummaryCountsTheLevelsAndEndsWhenTheyAreWon) {
  skystep_test::TempDir data;
  const std::string command = std::string(SKYSTEP_BINARY) +
                              " --headless --autoplay --bot-mistakes 0 --level UpsideDown:2 --seconds 600 --data-dir " +
                              data.path().string() + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char chunk[4096];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, p)) out.append(chunk, n);
  ASSERT_EQ(pclose(p), 0) << out;
  const nlohmann::json j = nlohmann::json::parse(out);
  EXPECT_EQ(j["levels_won"], nlohmann::json({{"UpsideDown2", 1}}));
  EXPECT_EQ(j["levels_failed"], nlohmann::json::object());
  EXPECT_LT(j["frames"].get<int>(), 600 * 60);
  EXPECT_EQ(j["bot_plays"], 1);
}
