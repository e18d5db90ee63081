// The daily climb: the day's track is the same whatever the player does and differs from day
// to day, the day's best and its ghost are kept beside the store, and a ghost file that is not
// the day's sound ghost is passed over with one line while the run plays.
#include "skystep_process.h"
#include "temp_dir.h"

#include "ads/ad_manager.h"
#include "autoplay/autoplay_bot.h"
#include "daily/daily_climb.h"
#include "core/daily_date.h"
#include "daily/daily_ghost.h"
#include "daily/ghost_path.h"
#include "gameplay/game_controller.h"
#include "gameplay/run_setup.h"
#include "gameplay/stair_movement.h"
#include "headless/headless_host.h"
#include "scenes/game.h"
#include "scenes/main_scene.h"
#include "core/settings_keys.h"
#include "standins/calendars.h"
#include "standins/standin_services.h"

#include <store/folder_files.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>

using namespace skystep_test;

namespace {

constexpr const char* kDay = "2027-01-03";

// The game on the headless host with a data folder and a fixed day; every log line kept.
struct DailyWorld {
  explicit DailyWorld(const std::string& folder, std::uint64_t seed = 1)
      : files(folder), calendar(kDay), engine(servicesFor()), host(engine) {
    game::AdManager::CounterForShowngAds = 0;
    engine.log().setSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    game::RegisterGame(engine);
    engine.random().Seed(seed);
    engine.tweens().Seed(seed);
  }
  engine::EngineServices servicesFor() {
    engine::EngineServices s = standins.services(/*withAds=*/false);
    s.files = &files;
    s.calendar = &calendar;
    return s;
  }
  game::GameController& run() { return *game::GameController::_instance; }
  game::DailyClimb* climb() { return run().gameObject().GetComponent<game::DailyClimb>(); }
  bool over() { return run().gameOverScr->activeInHierarchy(); }
  // Starts the main scene and presses DAILY: the day's run starts at once in a new scene.
  void pressDaily() {
    host.Start(game::scenes::kMainScene);
    host.Step(2);
    ASSERT_TRUE(host.Click(game::scenes::paths::DailyButton));
    host.Step(3);
    ASSERT_NE(climb(), nullptr);
  }
  std::vector<std::string> lines;
  platform::standins::StandinServices standins;
  platform::store::FolderFiles files;
  platform::standins::FixedCalendar calendar;
  engine::Engine engine;
  platform::headless::HeadlessHost host;
};

// The lanes of a stair's coin, diamond and obstacles, as one word ("c2 d0 o13").
std::string Contents(engine::GameObject& stair) {
  auto* lanes = stair.GetComponent<game::StaireMovement>();
  std::string c = "c", d = " d", o = " o";
  for (int i = 0; i < static_cast<int>(lanes->coinCont.size()); ++i) {
    if (lanes->coinCont[i]->activeSelf()) c += std::to_string(i);
    if (lanes->diamondCont[i]->activeSelf()) d += std::to_string(i);
    if (lanes->obstacleCont[i]->activeSelf()) o += std::to_string(i);
  }
  return c + d + o;
}

using Input = std::function<void(engine::Engine&, engine::InputFrame&)>;

// The contents of the day's stairs in the order the ring put them on the track (stair k at
// z = 2k), from the fifth stair on (the four lowest start bare), until the run ends.
std::vector<std::string> TrackPlayed(const std::string& date, std::uint64_t seed, const Input& input) {
  TempDir dir;
  DailyWorld w(dir.path().string(), seed);
  w.calendar = platform::standins::FixedCalendar(date);
  w.pressDaily();
  w.host.setFrameHook(input);  // the player takes over once the day's run has started
  std::map<int, std::string> track;
  auto note = [&] {
    for (engine::GameObject* stair : w.run().stairContainer) {
      const int k = static_cast<int>(std::lround(stair->transform().position().z / 2.0f));
      if (k >= game::run_setup::kBareStairs && !track.count(k)) track[k] = Contents(*stair);
    }
  };
  w.host.RunUntil([&] { return note(), w.over(); }, 20000);
  std::vector<std::string> order;
  for (auto& [k, contents] : track) order.push_back(contents);
  return order;
}

Input Bot(std::uint64_t seed, float mistakes = 0.0f) {
  game::autoplay::BotOptions options;
  options.seed = seed;
  options.mistakeRate = mistakes;
  return [bot = std::make_shared<game::autoplay::AutoplayBot>(options)](engine::Engine& e, engine::InputFrame& in) { (*bot)(e, in); };
}

// A player who holds the pointer down and drags slowly to the right.
Input Drifter() {
  return [x = 540.0f](engine::Engine&, engine::InputFrame& in) mutable {
    in.pointerHeld = true;
    in.pointerPosition = {x += 0.8f, 1400.0f};
  };
}

void ExpectSameOrder(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  ASSERT_GE(n, 8u) << "both runs should see some stairs";
  EXPECT_EQ(std::vector(a.begin(), a.begin() + n), std::vector(b.begin(), b.begin() + n));
}

TEST(DailyTrack, TheDaysStairsComeInTheSameOrderWhateverThePlayerAndTheSeed) {
  const auto bot = TrackPlayed(kDay, 1, Bot(1));
  ASSERT_GE(bot.size(), 60u) << "the bot climbs past the lowest tier, where the draws change";
  ExpectSameOrder(bot, TrackPlayed(kDay, 2, Bot(2, 0.1f)));  // another bot, clumsier, and another global seed
  ExpectSameOrder(bot, TrackPlayed(kDay, 7, Drifter()));  // a player who soon falls
  const auto other = TrackPlayed("2027-01-04", 1, Bot(1));
  const std::size_t n = std::min(bot.size(), other.size());
  EXPECT_NE(std::vector(bot.begin(), bot.begin() + n), std::vector(other.begin(), other.begin() + n)) << "two days, one track";
}

TEST(DailyDate, RealDatesOnlyAndOneDayOneSeed) {
  for (const char* good : {"2027-01-03", "2028-02-29", "2000-02-29", "1970-01-01", "9999-12-31"})
    EXPECT_EQ(game::daily::ParseDate(good), std::optional<std::string>(good)) << good;
  for (const char* bad : {"2027-02-29", "1900-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-1-03",
                          "27-01-03", "2027-01-03 ", "2027/01/03", "1969-12-31", "２027-01-03", "", "+027-01-03"})
    EXPECT_FALSE(game::daily::ParseDate(bad)) << bad;
  // The day's seed is part of the game's data: every platform must agree on it.
  EXPECT_EQ(game::daily::DaySeed("2027-01-03"), 0xf1c59f0d0cdb9e71ull) << std::hex << game::daily::DaySeed("2027-01-03");
  EXPECT_NE(game::daily::DaySeed("2027-01-03"), game::daily::DaySeed("2027-01-04"));
  EXPECT_EQ(game::daily::DateOfUnixSeconds(0), "1970-01-01");
  EXPECT_EQ(game::daily::DateOfUnixSeconds(1835481599), "2028-02-29");  // 23:59:59 UTC
  EXPECT_EQ(game::daily::DateOfUnixSeconds(1835481600), "2028-03-01");
}

TEST(DailyDate, TheBinaryRefusesADateThatIsNotRealWithOneLine) {
  for (const char* bad : {"2027-02-30", "tomorrow"}) {
    const ProcessResult r = RunSkystep({"--headless", "--daily", "--date", bad, "--frames", "10"});
    EXPECT_NE(r.exitCode, 0) << bad;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(std::string("--date: '") + bad + "' is not a real date"), std::string::npos) << r.err;
  }
}

// A ghost of the day: a straight climb with the score rising one a second.
game::daily::GhostPath StraightGhost(const std::string& date, int seconds) {
  game::daily::GhostPath g;
  g.date = date;
  g.score = seconds;
  for (int i = 0; i <= seconds * game::daily::kGhostRate; ++i)
    g.samples.push_back(game::daily::Quantise({0.3f, 5.0f + 0.07f * i, 6.0f + 0.2f * i}, i / game::daily::kGhostRate));
  return g;
}

TEST(DailyGhostFile, ReadsBackWhatItWroteAndRefusesWhatIsNotAWholeGhostOfTheDay) {
  const auto ghost = StraightGhost(kDay, 300);
  const std::string bytes = game::daily::EncodeGhost(ghost);
  std::string why;
  const auto back = game::daily::DecodeGhost(bytes, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->date, kDay);
  EXPECT_EQ(back->score, 300);
  ASSERT_EQ(back->samples.size(), ghost.samples.size());
  EXPECT_EQ(back->samples.back().z, ghost.samples.back().z);
  EXPECT_LT(bytes.size(), 40u * 1024) << "five minutes of ghost";
  const auto at = back->At(2.5);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->position.z, 6.0f + 0.2f * 50, 0.02f);
  EXPECT_FALSE(back->At(301.0)) << "past its end the ghost has gone";

  std::string versioned = bytes;
  versioned[8] = 2;
  const std::map<std::string, std::string> bad = {
      {"cut short", bytes.substr(0, bytes.size() - 5)},
      {"a flipped byte", std::string(bytes).replace(40, 1, 1, static_cast<char>(bytes[40] ^ 0x10))},
      {"oversized", bytes + std::string(game::daily::kMaxGhostBytes, '\0')},
      {"not a ghost", "hello"},
  };
  for (const auto& [name, data] : bad) EXPECT_FALSE(game::daily::DecodeGhost(data, why)) << name;
}

// What the day's run makes of a ghost file in the data folder.
struct GhostCase {
  const char* name;
  std::function<void(const TempDir&)> plant;
  bool ghost;
};

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Versioned(std::string bytes, int version) {
  bytes[8] = static_cast<char>(version);
  // the checksum is made again, so only the version is wrong
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>((h >> (8 * i)) & 0xff);
  return bytes;
}

TEST(DailyGhostFile, AFileThatIsNotTheDaysSoundGhostGivesNoGhostOneLineAndTheRunPlays) {
  const std::string sound = game::daily::EncodeGhost(StraightGhost(kDay, 60));
  const std::vector<GhostCase> cases = {
      {"sound", [&](const TempDir& d) { WriteFile(d / "daily-ghost.bin", sound); }, true},
      {"truncated", [&](const TempDir& d) { WriteFile(d / "daily-ghost.bin", sound.substr(0, sound.size() / 2)); }, false},
      {"oversized", [&](const TempDir& d) { WriteFile(d / "daily-ghost.bin", sound + std::string(300 * 1024, 'x')); }, false},
      {"another version", [&](const TempDir& d) { WriteFile(d / "daily-ghost.bin", Versioned(sound, 9)); }, false},
      {"another date", [&](const TempDir& d) { WriteFile(d / "daily-ghost.bin", game::daily::EncodeGhost(StraightGhost("2027-01-02", 60))); }, false},
      {"a link", [&](const TempDir& d) {
         WriteFile(d / "elsewhere", sound);
         ASSERT_EQ(symlink((d / "elsewhere").c_str(), (d / "daily-ghost.bin").c_str()), 0);
       }, false},
      {"a pipe", [&](const TempDir& d) { ASSERT_EQ(mkfifo((d / "daily-ghost.bin").c_str(), 0600), 0); }, false},
  };
  for (const GhostCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.plant(dir);
    DailyWorld w(dir.path().string());
    w.standins.settings.SetString(game::keys::DailyDate, kDay);
    w.standins.settings.SetInt(game::keys::DailyBest, 60);
    w.lines.clear();
    w.pressDaily();
    w.host.setFrameHook(Bot(1));
    EXPECT_EQ(w.climb()->ghost.has_value(), c.ghost);
    int noGhost = 0;
    for (const auto& line : w.lines) noGhost += line.rfind("no ghost: ", 0) == 0;
    EXPECT_EQ(noGhost, c.ghost ? 0 : 1);
    w.host.Step(240);
    EXPECT_TRUE(w.climb()->running()) << "the run plays";
    EXPECT_GT(w.run().currentScore, 0);
  }
}

TEST(DailyBest, ARunAboveTheDaysBestKeepsItAndItsGhostAndANewDayStartsAfresh) {
  TempDir dir;
  {
    DailyWorld w(dir.path().string());
    w.standins.settings.SetString(game::keys::DailyDate, "2027-01-02");
    w.standins.settings.SetInt(game::keys::DailyBest, 999);  // yesterday's: no bar today
    w.pressDaily();
    w.host.setFrameHook(Bot(3, 0.1f));
    w.host.RunUntil([&] { return w.over(); }, 40000);
    ASSERT_TRUE(w.over());
    const int score = w.run().currentScore;
    w.host.Step(1);  // the climb notes the end on the frame after it
    EXPECT_EQ(w.standins.settings.GetString(game::keys::DailyDate), kDay);
    EXPECT_EQ(w.standins.settings.GetInt(game::keys::DailyBest), score);
    w.host.Step(2);
    auto* best = w.engine.FindByPath(game::scenes::paths::OverTodaysBest);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetComponent<engine::Label>()->text(), "TODAY'S BEST " + std::to_string(score));
    std::string error;
    const auto bytes = w.files.Read("daily-ghost.bin", game::daily::kMaxGhostBytes, error);
    ASSERT_TRUE(bytes) << error;
    std::string why;
    const auto ghost = game::daily::DecodeGhost(*bytes, why);
    ASSERT_TRUE(ghost) << why;
    EXPECT_EQ(ghost->score, score);
    EXPECT_EQ(ghost->date, kDay);
    EXPECT_GT(ghost->samples.size(), 20u);
    // The menu's button shows the day's best.
    w.engine.LoadScene(game::scenes::kMainScene);
    w.host.Step(2);
    auto* caption = w.engine.FindByPath(game::scenes::paths::DailyCaption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<engine::Label>()->text(), "DAILY \u00b7 " + std::to_string(score));
  }
}

TEST(DailyBest, ARunStartedBeforeMidnightKeepsItsDayToItsEndAndCountsAsAPlay) {
  TempDir dir;
  DailyWorld w(dir.path().string());
  w.pressDaily();
  EXPECT_EQ(game::AdManager::CounterForShowngAds, 1) << "a daily play counts like any play";
  w.calendar = platform::standins::FixedCalendar("2027-01-04");  // midnight passes during the run
  w.host.setFrameHook(Bot(3, 0.1f));
  w.host.RunUntil([&] { return w.over(); }, 40000);
  ASSERT_TRUE(w.over());
  w.host.Step(1);
  EXPECT_EQ(w.climb()->date, kDay);
  EXPECT_EQ(w.standins.settings.GetString(game::keys::DailyDate), kDay);
}

TEST(DailyGhost, TheGhostStandsWhereTheBestRunWasFadesFarBehindAndCountsTheLead) {
  TempDir dir;
  DailyWorld w(dir.path().string());
  w.pressDaily();
  auto* ghost = w.run().gameObject().GetComponent<game::DailyGhost>();
  ASSERT_NE(ghost, nullptr);
  w.climb()->ghost = StraightGhost(kDay, 60);
  ghost->Show({0.0f, 5.0f, 16.0f}, 3, 2.5);  // the ghost at z = 16, score 2
  EXPECT_EQ(ghost->ball->color.a, ghost->def.color.a);
  EXPECT_NEAR(ghost->ball->placement[3].z, 16.0f, 0.02f);
  EXPECT_EQ(ghost->lead->text, "+1");
  ghost->Show({0.0f, 5.0f, 40.0f}, 2, 2.5);  // 24 behind: gone; level scores: no lead
  EXPECT_EQ(ghost->ball->color.a, 0);
  EXPECT_EQ(ghost->lead->text, "");
  EXPECT_GT(ghost->AlphaBehind(10.0f), 0);
  EXPECT_LT(ghost->AlphaBehind(10.0f), ghost->def.color.a);
  ghost->Show({0.0f, 5.0f, 16.0f}, 3, 61.0);  // past the ghost's end
  EXPECT_EQ(ghost->ball->color.a, 0);
}

TEST(FolderFiles, AFullDiskKeepsThePreviousFileWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  platform::store::FolderFiles files(dir.path().string());
  std::string error;
  ASSERT_TRUE(files.Write("daily-ghost.bin", "the previous ghost", error)) << error;
  // A file size limit fails writes as a full disk does (EFBIG instead of ENOSPC).
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tight = old;
  tight.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool wrote = files.Write("daily-ghost.bin", std::string(4096, 'g'), error);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(wrote);
  EXPECT_NE(error.find("previous file is kept"), std::string::npos) << error;
  EXPECT_EQ(files.Read("daily-ghost.bin", 1024, error), std::optional<std::string>("the previous ghost"));
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(files.Read("no-such-file", 1024, error));
  EXPECT_EQ(error, "") << "a missing file is no fault";
  EXPECT_FALSE(files.Write("../escape", "x", error));
}

}  // namespace

namespace {

TEST(DailyProof, TheDaysBestRecordingPlaysBackToItsScoreAndStateHash) {
  TempDir dir;
  const ProcessResult played = RunSkystep({"--headless", "--autoplay", "--bot-mistakes", "0.1", "--daily", "--date", kDay,
                                           "--seed", "4", "--seconds", "100", "--data-dir", dir.path().string()});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const auto summary = nlohmann::json::parse(played.out);
  EXPECT_EQ(summary["daily_date"], kDay);
  const int best = summary["daily_best"].get<int>();
  ASSERT_GT(best, 0) << "the bot should end a run in 100 s";

  std::ifstream rec(dir / "daily-best.rec");
  std::string line, last;
  while (std::getline(rec, line)) last = line;
  ASSERT_EQ(last.rfind("end ", 0), 0u) << last;
  const ProcessResult replay = RunSkystep({"--replay", dir / "daily-best.rec", "--headless"});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const auto proof = nlohmann::json::parse(replay.out);
  EXPECT_EQ(proof["finished_scores"].back(), best);
  EXPECT_EQ(proof["daily_best"], best);
  EXPECT_EQ("end " + std::to_string(proof["frames"].get<int>()) + " " + proof["state_hash"].get<std::string>(), last);
}

}  // namespace
