// Recordings: a bot's session recorded frame by frame plays back to the same score and the
// same state hash; a damaged file, or one of another format, is refused with a message that
// says why; a playback that leaves the recorded run stops and says where.
#include "challenge_world.h"
#include "game_world.h"
#include "temp_dir.h"

#include "ads/ad_manager.h"
#include "autoplay/autoplay_bot.h"
#include "replay/run_recording.h"
#include "replay/state_hash.h"
#include "standins/ad_overlay.h"

#include <engine/recording.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace skystep_test;

namespace {

platform::standins::StandinAdsOptions GameClockAds() {
  platform::standins::StandinAdsOptions o;
  o.clock = platform::standins::AdClock::Game;
  o.loadDelaySeconds = 0.5;
  o.failureRate = 0.3;
  o.autoCloseSeconds = 0.0;  // the bot closes them
  return o;
}

// What the two runs are compared by. The score and gems stay at -1 when no game controller exists,
// which tells that case from a real score of 0. PlayBack has no bot and leaves plays at 0.
struct Outcome {
  std::uint64_t hash = 0;
  int score = -1, gems = -1;
  std::uint64_t frames = 0;
  int adsShown = 0;
  int plays = 0;
};

// The frame count is passed in because the two callers get it from different places: the host when
// recording, PlayAll when playing back.
Outcome Observe(HeadlessWorld& w, std::uint64_t frames) {
  Outcome o;
  o.hash = game::replay::StateHash(w.engine);
  if (auto* run = game::GameController::_instance) o.score = run->currentScore, o.gems = run->numberOfGems;
  o.frames = frames;
  o.adsShown = w.ads.shownCount();
  return o;
}

// The bot plays `frames` frames from launch, recorded to path.
Outcome RecordBotSession(const std::string& path, std::uint64_t seed, int frames) {
  game::AdManager::CounterForShowngAds = 0;
  HeadlessWorld world(GameClockAds());
  world.settings.SetInt("HighScore", 12);  // a store with something in it
  game::RegisterGame(world.engine);
  world.engine.random().Seed(seed);
  world.engine.tweens().Seed(seed);
  engine::RecordingHeader header;
  header.seed = seed;
  header.scene = game::kLaunchScene;
  header.settings = world.settings.Entries();
  std::string error;
  auto recorder = game::replay::RunRecorder::Create(path, header, error);
  EXPECT_TRUE(recorder) << error;
  if (!recorder) return {};
  game::autoplay::BotOptions bot;
  bot.seed = seed;
  bot.mistakeRate = 0.25f;  // short runs: several plays, so the ads come round
  bot.adClosePath = platform::standins::kAdClosePath;
  game::autoplay::AutoplayBot player(bot);
  world.host.setFrameHook([&](engine::Engine& e, engine::InputFrame& in) { player(e, in); });
  world.engine.onFrameEnd = [&] { recorder->Observe(world.engine); };
  world.host.Start(header.scene);
  world.host.Step(frames);
  recorder->Finish(world.engine);
  Outcome o = Observe(world, world.host.framesRun());
  o.plays = player.plays();
  return o;
}

// Plays a recording back in a fresh world built from its header alone.
Outcome PlayBack(const std::string& path, std::optional<std::string>* divergence = nullptr) {
  game::AdManager::CounterForShowngAds = 0;
  std::string error;
  auto recording = engine::ReadRecording(path, error);
  EXPECT_TRUE(recording) << error;
  if (!recording) return {};
  HeadlessWorld world(GameClockAds());
  world.settings.Load(recording->header.settings);
  game::RegisterGame(world.engine);
  world.engine.random().Seed(recording->header.seed);
  world.engine.tweens().Seed(recording->header.seed);
  world.engine.Start(recording->header.scene, recording->header.frameTime);
  auto reader = engine::RecordingReader::Open(path, error);
  EXPECT_TRUE(reader) << error;
  if (!reader) return {};
  game::replay::Playback playback(std::move(reader));
  const std::uint64_t frames = game::replay::PlayAll(world.engine, playback);
  if (divergence) *divergence = playback.divergence();
  else EXPECT_FALSE(playback.divergence()) << *playback.divergence();
  return Observe(world, frames);
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// caller reads it back.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(ReplayTest, ARecordedBotSessionPlaysBackToTheSameScoreAndStateHash) {
  TempDir dir;
  const std::string path = dir / "session.replay";
  const Outcome recorded = RecordBotSession(path, 5, 6000);
  ASSERT_GT(recorded.plays, 3);
  EXPECT_GT(recorded.adsShown, 0) << "no ad in the session: the test would miss the SDK's part";

  std::string error;
  const auto recording = engine::ReadRecording(path, error);
  ASSERT_TRUE(recording) << error;
  EXPECT_TRUE(recording->complete);
  EXPECT_EQ(recording->frames.size(), 6000u);
  EXPECT_EQ(recording->hashes.size(), 6000 / game::replay::kHashEvery);  // the last hash is the end line's
  EXPECT_EQ(recording->hashes.at(6000), recorded.hash);
  // Only HighScore was stored before the launch.
  EXPECT_EQ(recording->header.settings.size(), 1u);
  EXPECT_LT(ReadFile(path).size(), 6000u * 12) << "a frame line should be a few bytes";

  const Outcome played = PlayBack(path);
  EXPECT_EQ(played.frames, recorded.frames);
  EXPECT_EQ(played.score, recorded.score);
  EXPECT_EQ(played.gems, recorded.gems);
  EXPECT_EQ(played.adsShown, recorded.adsShown);
  EXPECT_EQ(played.hash, recorded.hash);
}

TEST(ReplayTest, EveryFieldOfAFrameReadsBackToTheSameBits) {
  TempDir dir;
  const std::string path = dir / "fields.replay";
  engine::RecordingHeader header;
  header.seed = 18446744073709551615ull;
  header.screenWidth = 720;
  header.screenHeight = 1280;
  header.frameTime = 1.0f / 30.0f;
  header.scene = 2;
  header.options = {{"ad-failure-rate", "0.25"}, {"level", "Common Level 3"}};
  header.settings = {{"Level key\twith tab", engine::Settings::Type::String, 0, "a \\ b\nc"},
                     {"HighScore", engine::Settings::Type::Int, -7, ""}};
  std::vector<engine::RecordedFrame> frames(4);
  frames[0].input.screenWidth = 720, frames[0].input.screenHeight = 1280, frames[0].frameTime = header.frameTime;
  frames[1] = frames[0];
  frames[1].input.pointerHeld = true;
  frames[1].input.pointerPosition = {123.456789f, 0.1f};
  frames[1].input.keysHeld[static_cast<int>(engine::Key::Escape)] = true;
  frames[1].frameTime = 0.0171234f;
  frames[2] = frames[1];  // nothing changes: an empty line
  frames[3] = frames[2];
  frames[3].input.pointerHeld = false;
  frames[3].input.screenWidth = 1280, frames[3].input.screenHeight = 720;
  frames[3].input.keysHeld[static_cast<int>(engine::Key::Escape)] = false;
  frames[3].input.keysHeld[static_cast<int>(engine::Key::S)] = true;
  frames[3].seedBefore = 77;  // automation's seed and load commands
  frames[3].loadBefore = 1;
  {
    std::string error;
    auto w = engine::RecordingWriter::Create(path, header, error);
    ASSERT_TRUE(w) << error;
    for (const auto& f : frames) {
      if (f.seedBefore) w->Seeded(*f.seedBefore);
      if (f.loadBefore) w->LoadAsked(*f.loadBefore);
      w->Frame(f.input, f.frameTime);
    }
    // Flushed as it goes: the file holds every frame while the writer still has it open.
    auto sofar = engine::ReadRecording(path, error);
    ASSERT_TRUE(sofar) << error;
    EXPECT_EQ(sofar->frames.size(), 4u);
    EXPECT_FALSE(sofar->complete);
    w->Hash(0x9f3c0a1b2c3d4e5full);
    w->End(0xfeedull);
  }
  // The text as today's build writes it, to the letter: a recording made now plays in every
  // later build, so the header and the lines never change their spelling.
  EXPECT_EQ(ReadFile(path),
            "skystep-replay 1\n"
            "seed 18446744073709551615\n"
            "screen 720 1280\n"
            "dt 0.0333333351\n"
            "scene 2\n"
            "option ad-failure-rate 0.25\n"
            "option level Common\\sLevel\\s3\n"
            "setting string Level\\skey\\twith\\stab a\\s\\\\\\sb\\nc\n"
            "setting int HighScore -7\n"
            "frames\n"
            "\n"
            "t 0.0171233993 p 123.456787 0.100000001 d +Escape\n"
            "\n"
            "r 77 l 1 s 1280 720 u -Escape +S\n"
            "h 4 9f3c0a1b2c3d4e5f\n"
            "end 4 000000000000feed\n");
  std::string error;
  const auto r = engine::ReadRecording(path, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->header.seed, header.seed);
  EXPECT_EQ(r->header.screenWidth, 720);
  EXPECT_EQ(r->header.frameTime, header.frameTime);
  EXPECT_EQ(r->header.scene, 2);
  EXPECT_EQ(r->header.options, header.options);
  ASSERT_EQ(r->header.settings.size(), 2u);
  EXPECT_EQ(r->header.settings[0].key, "Level key\twith tab");
  EXPECT_EQ(r->header.settings[0].stringValue, "a \\ b\nc");
  EXPECT_EQ(r->header.settings[1].intValue, -7);
  ASSERT_EQ(r->frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& a = r->frames[i];
    const auto& b = frames[i];
    EXPECT_EQ(a.frameTime, b.frameTime);
    EXPECT_EQ(a.seedBefore, b.seedBefore);
    EXPECT_EQ(a.loadBefore, b.loadBefore);
    EXPECT_EQ(a.input.pointerHeld, b.input.pointerHeld);
    EXPECT_EQ(a.input.pointerPosition.x, b.input.pointerPosition.x);
    EXPECT_EQ(a.input.pointerPosition.y, b.input.pointerPosition.y);
    EXPECT_EQ(a.input.screenWidth, b.input.screenWidth);
    EXPECT_EQ(a.input.screenHeight, b.input.screenHeight);
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) EXPECT_EQ(a.input.keysHeld[k], b.input.keysHeld[k]) << k;
  }
  EXPECT_TRUE(r->complete);
  EXPECT_EQ(r->hashes.at(4), 0xfeedull);
}

TEST(ReplayTest, AFileOfAnotherFormatOrDamagedIsRefusedWithItsReason) {
  const std::string good =
      "skystep-replay 1\nseed 3\nscreen 1080 1920\ndt 0.0166666675\nscene 0\nframes\n\np 10 20 d\nu\nend 3 "
      "0000000000000001\n";
  struct Case {
    const char* what;
    std::string from, to;  // the edit made to the good file
    const char* message;   // a part of the error
  };
  const Case cases[] = {
      {"not a recording", "skystep-replay 1", "{\"json\":1}", "is not a skystep recording"},
      {"an older format", "skystep-replay 1", "skystep-replay 0", "format 0, from another build"},
      {"a newer format", "skystep-replay 1", "skystep-replay 2", "this build plays format 1 only"},
      {"a damaged number", "p 10 20", "p 10 2x0", ":8: damaged recording: \"2x0\" is not a number"},
      {"a value missing", "p 10 20 d", "p 10", ":8: damaged recording: \"p\" takes 2 values"},
      {"an unknown key", "\nu\n", "\n+Tab\n", ":9: damaged recording: unknown key \"Tab\""},
      {"an unknown header line", "scene 0", "level 3", ":5: damaged recording: unknown header line"},
      {"a wrong frame count", "end 3", "end 4", "does not match the frames"},
      {"lines after the end", "0000000000000001\n", "0000000000000001\nu\n", "lines after the end line"},
      {"a header cut short", "\nscene 0\nframes\n\np 10 20 d\nu\nend 3 0000000000000001\n", "\nscene 0\n", "ends inside its header"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = good;
    const auto at = text.find(c.from);
    // An edit that matches nothing would leave the good file as it was and test nothing.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    const std::string path = dir / "bad.replay";
    WriteFile(path, text);
    std::string error;
    EXPECT_FALSE(engine::ReadRecording(path, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << "the message names the file: " << error;
  }

  // A last line cut short by a crash is left out; what came before it plays.
  const std::string path = dir / "cut.replay";
  // Keeps "end " but neither its count nor a newline, so the three frames stand and the recording
  // is not complete.
  WriteFile(path, good.substr(0, good.find("end 3") + 4));
  std::string error;
  const auto cut = engine::ReadRecording(path, error);
  ASSERT_TRUE(cut) << error;
  EXPECT_EQ(cut->frames.size(), 3u);
  EXPECT_FALSE(cut->complete);
}

TEST(ReplayTest, APlaybackThatLeavesTheRecordedRunStopsAndSaysWhere) {
  TempDir dir;
  const std::string path = dir / "session.replay";
  // Long enough to pass frame 600, where the first hash is due.
  RecordBotSession(path, 5, 1300);
  // The same frames under another seed: a recording from a build whose rules differ looks
  // like this to the playback.
  std::string text = ReadFile(path);
  // PlayBack seeds the world from the header, so this one digit changes the run while the recorded
  // input stays the same.
  text.replace(text.find("seed 5"), 6, "seed 6");
  WriteFile(path, text);
  std::optional<std::string> divergence;
  const Outcome played = PlayBack(path, &divergence);
  ASSERT_TRUE(divergence);
  // The state is compared only where a hash was kept, so the runs may have parted earlier: hence
  // "by" that frame.
  EXPECT_NE(divergence->find("left the recorded run by frame 600"), std::string::npos) << *divergence;
  EXPECT_EQ(played.frames, 600u);  // stopped at the first hash
}

namespace {

// The frame line whose pointer x a test changes: the last one before `before` that moves the
// pointer while it is held, so the ball is steered by it and no later line before the check
// moves the pointer back.
std::size_t LastHeldPointerLine(const std::vector<std::string>& lines, std::size_t firstFrame, std::size_t before) {
  std::size_t found = 0;
  bool held = false;
  for (std::size_t i = firstFrame; i < firstFrame + before && i < lines.size(); ++i) {
    std::istringstream tokens(lines[i]);
    bool moved = false;
    for (std::string t; tokens >> t;) {
      if (t == "d") held = true;
      if (t == "u") held = false;
      if (t == "p") moved = true;
    }
    if (moved && held) found = i;
  }
  return found;
}

// An endless run a second and a half in: every object the hash covers exists.
class StateHashTest : public GameTest {
 protected:
  void SetUp() override {
    start();
    play();
    host.Step(90);
  }
};

}  // namespace

// Each thing the hash promises to cover moves it, and putting the thing back gives the hash
// back: a hash that left any of them out would let a playback drift from its run unseen.
TEST_F(StateHashTest, OneScorePointOneDiamondOneObjectsActivityOrPlaceMovesTheHash) {
  engine::GameObject& coin = *run().stairContainer.back()->GetComponent<game::StaireMovement>()->coinCont[0];
  const struct {
    const char* what;
    std::function<void(int sign)> change;  // +1 changes, -1 puts back
  } cases[] = {
      {"one score point", [&](int sign) { run().currentScore += sign; }},
      {"one diamond", [&](int sign) { run().numberOfGems += sign; }},
      {"one coin's activity", [&, was = coin.activeSelf()](int sign) { coin.SetActive(sign > 0 ? !was : was); }},
      {"the ball's x by a thousandth", [&](int sign) { ball().transform().Translate(engine::Vec3(0.001f * sign, 0, 0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = game::replay::StateHash(engine);
    c.change(+1);
    EXPECT_NE(game::replay::StateHash(engine), before);
    c.change(-1);
    EXPECT_EQ(game::replay::StateHash(engine), before);
  }
}

TEST(StateHashChallengeTest, AChallengeRunsScoreMovesTheHash) {
  for (game::Mode m : game::kChallengeModes) {
    SCOPED_TRACE(game::ModePrefix(m));
    ChallengeWorld w;
    w.open(m, 5, std::string(game::ModePrefix(m)) + "1");
    w.play();
    w.host.Step(90);
    const std::uint64_t before = game::replay::StateHash(w.engine);
    w.mode->setScore(w.mode->score() + 1);
    EXPECT_NE(game::replay::StateHash(w.engine), before);
    w.mode->setScore(w.mode->score() - 1);
    EXPECT_EQ(game::replay::StateHash(w.engine), before);
  }
}

// One pointer x changed in a recorded session: the ball is steered elsewhere, and the
// playback says so at the next hash check.
TEST(ReplayTest, OnePointerXChangedInARecordingIsCaughtAtTheNextCheck) {
  TempDir dir;
  const std::string path = dir / "session.replay";
  RecordBotSession(path, 5, 1300);
  std::vector<std::string> lines;
  {
    std::istringstream text(ReadFile(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
  }
  const std::size_t firstFrame = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "frames") - lines.begin()) + 1;
  ASSERT_LT(firstFrame, lines.size());
  // Frame lines and hash lines interleave; frames before the first check are all above it.
  const std::size_t line = LastHeldPointerLine(lines, firstFrame, game::replay::kHashEvery);
  ASSERT_GT(line, 0u) << "the bot steered nothing before the first check";
  std::istringstream tokens(lines[line]);
  std::ostringstream changed;
  for (std::string t; tokens >> t;) {
    changed << (changed.tellp() > 0 ? " " : "") << t;
    if (t == "p") {
      float x = 0;
      tokens >> x;
      changed << " " << x + 40.0f;  // a few pixels of a 1080-pixel-wide drag
    }
  }
  lines[line] = changed.str();
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  WriteFile(path, text);

  std::optional<std::string> divergence;
  PlayBack(path, &divergence);
  ASSERT_TRUE(divergence) << "a steered-elsewhere ball went unseen";
  EXPECT_NE(divergence->find("left the recorded run by frame 600"), std::string::npos) << *divergence;
}
