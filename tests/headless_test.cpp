// The headless host: UI operated by path through pointer input, scripted keys and pointer,
// the frame hook, and the silent audio backend.
#include "headless_fixture.h"

#include "engine/assets.h"
#include "headless/headless_run.h"
#include "temp_dir.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;
using platform::headless::HeadlessHost;
using skystep_test::HeadlessTest;
using skystep_test::MakeButton;
using skystep_test::MakeCanvas;
using skystep_test::MakePanel;

namespace {

// Records the pointer as each frame's per-frame handlers see it.
class PointerLog : public Component {
 public:
  struct Sample {
    bool held;
    Vec2 position;
  };
  std::vector<Sample> samples;
  void onUpdate() override { samples.push_back({engine().input().PointerHeld(), engine().input().PointerPosition()}); }
};

class KeyLog : public Component {
 public:
  std::vector<bool> spaceHeld;
  int jumps = 0;
  std::vector<float> horizontal;
  void onUpdate() override {
    spaceHeld.push_back(engine().input().KeyHeld(Key::Space));
    if (engine().input().ButtonDown("Jump")) ++jumps;
    horizontal.push_back(engine().input().Axis("Horizontal"));
  }
};

template <class T>
T& Spawn(Engine& e) {
  T& c = e.CreateObject("Probe").AddComponent<T>();
  return c;
}

}  // namespace

using HostClickTest = HeadlessTest;

TEST_F(HostClickTest, ClickPressesAndReleasesOnTheButtonCentreOverTwoFrames) {
  int clicks = 0;
  GameObject& canvas = MakeCanvas(engine, "Canvas");
  MakeButton(engine, canvas, "Play", &clicks, {300, 120}, {200, -400});
  auto& log = Spawn<PointerLog>(engine);
  host.Step(1);  // the probe starts updating from its first frame

  EXPECT_TRUE(host.Click("Canvas/Play"));
  EXPECT_EQ(clicks, 1);
  // The canvas fills the 1080 x 1920 screen; the button's centre is 200 right and 400
  // below the middle (canvas y is up, screen y is down).
  ASSERT_EQ(log.samples.size(), 3u);
  EXPECT_TRUE(log.samples[1].held);
  EXPECT_FALSE(log.samples[2].held);
  EXPECT_FLOAT_EQ(log.samples[1].position.x, 540 + 200);
  EXPECT_FLOAT_EQ(log.samples[1].position.y, 960 + 400);
  EXPECT_EQ(host.framesRun(), 3u);
}

// The host presses where the button is drawn and leaves the rest to the UI: a panel in front
// takes the press (which panels block, and on which canvas, is the UI's table: UiHitTest).
TEST_F(HostClickTest, AClickIsAPressOnTheScreenSoAPanelInFrontTakesIt) {
  int clicks = 0;
  GameObject& canvas = MakeCanvas(engine, "Canvas");
  MakeButton(engine, canvas, "Play", &clicks);
  GameObject& panel = MakePanel(engine, MakeCanvas(engine, "Top", 10), "Panel", /*raycastTarget=*/true);
  host.Step(1);
  EXPECT_TRUE(host.Click("Canvas/Play"));  // present and active: the press is made
  EXPECT_EQ(clicks, 0);
  panel.SetActive(false);
  EXPECT_TRUE(host.Click("Canvas/Play"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(HostClickTest, MissingOrInactiveObjectsAreNotClickedAndRunNoFrame) {
  int clicks = 0;
  GameObject& canvas = MakeCanvas(engine, "Canvas");
  GameObject& menu = engine.CreateObject("Menu", &canvas);
  MakeButton(engine, menu, "Play", &clicks);
  menu.SetActive(false);
  for (const char* path : {"Canvas/Nothing", "Canvas/Menu/Play", "Canvas/Menu"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(host.Click(path));
    EXPECT_FALSE(host.Press(path));
  }
  EXPECT_EQ(host.framesRun(), 0u);
  menu.SetActive(true);
  EXPECT_TRUE(host.Click("Canvas/Menu/Play"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(HostClickTest, AButtonCreatedThisFrameIsClickableBeforeAnyLayout) {
  int clicks = 0;
  GameObject& canvas = MakeCanvas(engine, "Canvas");
  MakeButton(engine, canvas, "Corner", &clicks, {100, 100}, {-440, 860});  // near the top left
  EXPECT_TRUE(host.Click("Canvas/Corner"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(HostClickTest, PressHoldsUntilReleaseAndAReleaseOffTheButtonDoesNotClick) {
  int clicks = 0;
  GameObject& canvas = MakeCanvas(engine, "Canvas");
  MakeButton(engine, canvas, "Play", &clicks);
  ASSERT_TRUE(host.Press("Canvas/Play"));
  host.Step(10);
  EXPECT_TRUE(engine.input().PointerHeld());
  EXPECT_EQ(clicks, 0);
  host.PointerMove(10, 10);  // slide off before lifting
  host.Release();
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(host.Press("Canvas/Play"));
  host.Release();
  EXPECT_EQ(clicks, 1);
}

using HostInputTest = HeadlessTest;

TEST_F(HostInputTest, DragMovesThePointerInEvenStepsBetweenPressAndRelease) {
  auto& log = Spawn<PointerLog>(engine);
  host.Step(1);
  log.samples.clear();

  host.Drag({100, 500}, {900, 1300}, 4);
  ASSERT_EQ(log.samples.size(), 6u);  // down, four moves, up
  const float xs[] = {100, 300, 500, 700, 900, 900};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(log.samples[i].position.x, xs[i]);
    EXPECT_FLOAT_EQ(log.samples[i].position.y, xs[i] + 400);
    EXPECT_EQ(log.samples[i].held, i < 5);
  }
}

TEST_F(HostInputTest, TappedKeyIsHeldForOneFrameAndSetKeyHoldsUntilReleased) {
  auto& log = Spawn<KeyLog>(engine);
  host.Step(1);
  host.TapKey(Key::Space);
  host.SetKey(Key::D, true);
  host.Step(3);
  host.SetKey(Key::D, false);
  host.SetKey(Key::Left, true);
  host.Step(1);
  EXPECT_EQ(log.spaceHeld, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(log.jumps, 1);
  EXPECT_EQ(log.horizontal, (std::vector<float>{0, 1, 1, 1, -1}));
}

TEST_F(HostInputTest, FrameHookWritesTheInputOfTheFrameItPrecedes) {
  auto& log = Spawn<PointerLog>(engine);
  host.setFrameHook([](Engine& e, InputFrame& in) {
    in.pointerHeld = true;
    in.pointerPosition = {static_cast<float>(e.time().frameCount), 0};
  });
  host.Step(3);
  ASSERT_EQ(log.samples.size(), 3u);
  // The probe is created before frame 1, so it updates from frame 1 on: the hook saw the
  // frame count of the frame before each one.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(log.samples[i].position.x, static_cast<float>(i));
  EXPECT_EQ(engine.input().ScreenWidth(), 1080);
  EXPECT_EQ(engine.input().ScreenHeight(), 1920);
}

TEST_F(HostInputTest, RunUntilStopsWhenThePredicateHoldsOrTheFramesRunOut) {
  EXPECT_TRUE(host.RunUntil([&] { return engine.time().frameCount == 5; }, 100));
  EXPECT_EQ(host.framesRun(), 5u);
  EXPECT_FALSE(host.RunUntil([] { return false; }, 7));
  EXPECT_EQ(host.framesRun(), 12u);
  EXPECT_TRUE(host.RunUntil([] { return true; }, 0));  // holds already: no frame
  EXPECT_EQ(host.framesRun(), 12u);
}

TEST_F(HeadlessTest, NullAudioKeepsTheLastClipOfEachSource) {
  const AudioClip* coin = engine.assets().AddClip(AudioClip{"coin", 44100, std::vector<float>(441)});
  const AudioClip* music = engine.assets().AddClip(AudioClip{"music", 44100, std::vector<float>(441)});
  auto& fx = engine.CreateObject("Fx").AddComponent<AudioSource>();
  auto& bgm = engine.CreateObject("Bgm").AddComponent<AudioSource>();
  EXPECT_EQ(world.audio.playing(&fx), nullptr);

  bgm.clip = music;
  bgm.loop = true;
  bgm.Play();
  fx.clip = coin;
  fx.Play();
  fx.clip = music;
  fx.Play();  // cuts the coin
  ASSERT_NE(world.audio.playing(&fx), nullptr);
  EXPECT_EQ(world.audio.playing(&fx)->clip, "music");
  EXPECT_FALSE(world.audio.playing(&fx)->loop);
  EXPECT_EQ(world.audio.playing(&bgm)->clip, "music");
  EXPECT_TRUE(world.audio.playing(&bgm)->loop);

  engine.audio().SetListenerVolume(0.25f);
  EXPECT_FLOAT_EQ(world.audio.listenerVolume(), 0.25f);
}

// ---------------------------------------------------------------- skystep --headless

namespace {

// Draws one random number when its scene is built and quits at a given frame.
class SceneProbe : public Component {
 public:
  explicit SceneProbe(int quitAtFrame) : quitAtFrame(quitAtFrame) {}
  int quitAtFrame;  // -1: never
  int firstDraw = 0;
  void onCreate() override { firstDraw = engine().random().Range(0, 1 << 30); }
  void onUpdate() override {
    if (static_cast<int>(engine().time().frameCount) + 1 == quitAtFrame) engine().Quit();
  }
};

void RegisterProbeScene(Engine& e, float timeScale, int quitAtFrame = -1) {
  e.RegisterScene(0, SceneDefinition{"Probe", [timeScale, quitAtFrame](Engine& en) {
                                       en.SetTimeScale(timeScale);
                                       en.CreateObject("Probe").AddComponent<SceneProbe>(quitAtFrame);
                                     }});
}

int FirstDraw(Engine& e) { return e.FindByPath("Probe")->GetComponent<SceneProbe>()->firstDraw; }

}  // namespace

TEST(RunHeadlessTest, FramesComeFromFramesOrSecondsAtTheFixedFrameTime) {
  using platform::headless::FramesToRun;
  using platform::headless::HeadlessOptions;
  struct Case {
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    float frameTime;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {120, std::nullopt, 1.0f / 60, 120},
      {30, 10.0, 1.0f / 60, 30},  // frames win
      {std::nullopt, 1.0, 1.0f / 60, 60},
      {std::nullopt, 2.5, 1.0f / 30, 75},
      {std::nullopt, 0.01, 1.0f / 60, 1},  // a partial frame is still a frame
      {std::nullopt, std::nullopt, 1.0f / 60, HeadlessOptions{}.defaultFrames},
  };
  for (const Case& c : cases) {
    HeadlessOptions o;
    o.frames = c.frames;
    o.seconds = c.seconds;
    o.host.frameTime = c.frameTime;
    EXPECT_EQ(FramesToRun(o), c.expected);
  }
}

TEST(RunHeadlessTest, RunsTheStartSceneAndReportsScaledTime) {
  skystep_test::HeadlessWorld w;
  RegisterProbeScene(w.engine, 0.5f);
  platform::headless::HeadlessOptions o;
  o.frames = 120;
  const auto r = platform::headless::RunHeadless(w.engine, o);
  EXPECT_EQ(r.frames, 120u);
  EXPECT_EQ(r.scene, 0);
  EXPECT_NEAR(r.simSeconds, 1.0, 1e-4);  // two real seconds at half speed
  EXPECT_FALSE(r.quit);

  const auto j = platform::headless::ResultJson(r, [](nlohmann::json& g) { g["coins"] = 7; });
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["scene"], 0);
  EXPECT_EQ(j["coins"], 7);
  EXPECT_EQ(j["quit"], false);
  EXPECT_NEAR(j["sim_seconds"].get<double>(), 1.0, 1e-4);
  EXPECT_DOUBLE_EQ(j["wall_seconds"].get<double>(), r.wallSeconds);
  EXPECT_GT(r.wallSeconds, 0.0);
}

TEST(RunHeadlessTest, TheSeedIsAppliedBeforeTheSceneIsBuilt) {
  auto firstDrawWithSeed = [](std::uint64_t seed) {
    skystep_test::HeadlessWorld w;
    RegisterProbeScene(w.engine, 1.0f);
    platform::headless::HeadlessOptions o;
    o.frames = 1;
    o.seed = seed;
    platform::headless::RunHeadless(w.engine, o);
    return FirstDraw(w.engine);
  };
  EXPECT_EQ(firstDrawWithSeed(42), firstDrawWithSeed(42));
  EXPECT_NE(firstDrawWithSeed(42), firstDrawWithSeed(43));
}

TEST(RunHeadlessTest, StopsWhenTheGameQuitsAndRunsTheHookBeforeEveryFrame) {
  skystep_test::HeadlessWorld w;
  RegisterProbeScene(w.engine, 1.0f, /*quitAtFrame=*/10);
  int hooked = 0;
  platform::headless::HeadlessOptions o;
  o.frames = 100;
  const auto r = platform::headless::RunHeadless(w.engine, o, [&](Engine&, InputFrame&) { ++hooked; });
  EXPECT_EQ(r.frames, 10u);
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(hooked, 10);
}

TEST(RunHeadlessTest, EndsEarlyAfterTheFrameInWhichStopWhenHolds) {
  skystep_test::HeadlessWorld w;
  RegisterProbeScene(w.engine, 1.0f);
  int hooked = 0;
  platform::headless::HeadlessOptions o;
  o.frames = 100;
  o.stopWhen = [&] { return hooked == 25; };
  const auto r = platform::headless::RunHeadless(w.engine, o, [&](Engine&, InputFrame&) { ++hooked; });
  EXPECT_EQ(r.frames, 25u);
  EXPECT_FALSE(r.quit);
}

namespace {

// Runs the skystep binary with the arguments and returns its standard output.
std::string RunBinary(const std::string& args) {
  const std::string command = std::string(SKYSTEP_BINARY) + " " + args + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {};
  std::string text;
  char chunk[4096];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, out)) text.append(chunk, n);
  EXPECT_EQ(pclose(out), 0) << command;
  return text;
}

nlohmann::json LastJsonLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = end == std::string::npos ? 0 : text.rfind('\n', end);
  return nlohmann::json::parse(text.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
}

}  // namespace

// The real executable saves: a session's best score and diamonds are on disk when it ends,
// and the next launch starts from them (the same seed plays the same run, so the diamonds
// it collects add to the stored ones).
TEST(RunHeadlessTest, TheBinaryStoresTheBestScoreAndDiamondsForTheNextLaunch) {
  skystep_test::TempDir dir;
  const std::string session = "--headless --autoplay --frames 3000 --seed 3 --data-dir " + dir.path().string();
  const nlohmann::json first = LastJsonLine(RunBinary(session));
  ASSERT_TRUE(first.is_object());
  const int best = first["stored_best_score"], gems = first["gems"];
  ASSERT_GT(best, 0);
  ASSERT_GT(gems, 250) << "the session collected no diamond";

  const std::string stored = RunBinary("--print-settings --data-dir " + dir.path().string());
  EXPECT_NE(stored.find("HighScore\tint\t" + std::to_string(best) + "\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("Gems\tint\t" + std::to_string(gems) + "\n"), std::string::npos) << stored;

  const nlohmann::json second = LastJsonLine(RunBinary(session));
  ASSERT_TRUE(second.is_object());
  EXPECT_EQ(second["stored_best_score"], best);
  EXPECT_EQ(second["gems"], gems + (gems - 250));
}
