#include "launch.h"

#include "autoplay/autoplay_bot.h"
#include "autoplay/run_stats.h"
#include "headless/control.h"
#include "headless/headless_host.h"
#include "headless/headless_run.h"
#include "headless/null_audio.h"
#include "headless/standin_ads.h"
#include "scenes/game.h"

#include <engine/engine.h>
#include <engine/stored_settings.h>

#ifdef SKYSTEP_HAS_SDL
#include "sdl/sdl_audio.h"
#include "sdl/sdl_host.h"
#include "sdl/sdl_share.h"
#endif

#include <cstdlib>
#include <iostream>
#include <memory>

namespace app {
namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

void ToStandardError(engine::Log& log) {
  log.setSink([](engine::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
}

std::string DataDirectory(const LaunchOptions& o) {
  return o.dataDir.empty() ? engine::DefaultDataDirectory() : o.dataDir;
}

int PrintSettings(const LaunchOptions& o) {
  engine::Log log;
  ToStandardError(log);
  auto store = engine::OpenStoredSettings(DataDirectory(o), log);
  std::cout << engine::FormatSettings(*store);
  return 0;
}

bool Offscreen(const LaunchOptions& o) { return !o.screenshot.empty() || o.benchmarkRender; }
bool Windowed(const LaunchOptions& o) { return !o.headless && !o.control && !Offscreen(o); }

// With no display to open a window on, the game plays itself headless for two minutes.
void FallBackToHeadless(LaunchOptions& o) {
  if (!Windowed(o) || HasDisplay()) return;
  std::cerr << "skystep: no display; running headless with the autoplay bot\n";
  o.headless = o.autoplay = true;
  if (!o.seconds && !o.frames) o.seconds = 120.0;
}

platform::headless::StandinAdsOptions AdOptions(const LaunchOptions& o) {
  const bool unattended = o.headless || !Windowed(o);
  // Headless and control runs close a shown ad themselves unless the bot is there to.
  const double autoClose = o.adAutoClose.value_or(unattended && !o.autoplay ? 3.0 : 0.0);
  return {o.adLoadDelay.value_or(unattended ? 0.0 : 0.5), o.adFailureRate, o.seed.value_or(1), autoClose,
          platform::headless::AdClock::Game};
}

// Everything one launch runs on: the store, the services and the engine, in the order
// they must be destroyed in reverse.
struct Session {
  explicit Session(const LaunchOptions& o);

  engine::Log bootLog;
  std::unique_ptr<engine::Settings> settings;
  platform::headless::NullAudio nullAudio;
  engine::RecordingShareSheet recordedShare;
  platform::headless::StandinAds ads;
#ifdef SKYSTEP_HAS_SDL
  std::unique_ptr<platform::sdl::SdlAudio> sdlAudio;
  std::unique_ptr<platform::sdl::ClipboardShareSheet> sdlShare;
#endif
  std::unique_ptr<engine::Engine> engine;
};

Session::Session(const LaunchOptions& o) : ads(AdOptions(o)) {
  ToStandardError(bootLog);
  settings = engine::OpenStoredSettings(DataDirectory(o), bootLog);
  engine::EngineServices services{settings.get(), &nullAudio, &recordedShare, &ads};
#ifdef SKYSTEP_HAS_SDL
  if (Windowed(o)) {
    sdlAudio = std::make_unique<platform::sdl::SdlAudio>();
    sdlShare = std::make_unique<platform::sdl::ClipboardShareSheet>();
    services.audio = sdlAudio.get();
    services.share = sdlShare.get();
  }
#endif
  engine = std::make_unique<engine::Engine>(services);
  ToStandardError(engine->log());
  engine->options()[game::options::StoreLink] = o.storeLink;
  engine->options()[game::options::AdAppId] = o.adAppId;
  engine->options()[game::options::AdUnitId] = o.adUnitId;
  ads.Attach(*engine);
#ifdef SKYSTEP_HAS_SDL
  if (sdlShare) sdlShare->Attach(*engine);
#endif
  game::RegisterGame(*engine);
  if (o.seed) {
    engine->random().Seed(*o.seed);
    engine->tweens().Seed(*o.seed);
  }
}

using Hook = std::function<void(engine::Engine&, engine::InputFrame&)>;

int RunHeadless(const LaunchOptions& o, Session& s, game::autoplay::AutoplayBot& bot, const Hook& hook) {
  game::autoplay::RunStats stats;
  s.engine->onFrameEnd = [&] { stats.Observe(*s.engine); };
  platform::headless::HeadlessOptions opts;
  if (o.frames) opts.frames = static_cast<std::uint64_t>(*o.frames);
  opts.seconds = o.seconds;
  opts.seed = o.seed;
  opts.startScene = o.scene;
  auto result = platform::headless::RunHeadless(*s.engine, opts, hook);
  s.engine->onFrameEnd = nullptr;
  platform::headless::PrintResult(std::cout, result, [&](nlohmann::json& j) {
    j["runs"] = stats.runs();
    j["scores"] = stats.scores();
    j["mean_score"] = stats.meanScore();
    j["best_score"] = stats.bestScore();
    j["gems"] = stats.gems();
    j["landings"] = stats.landings();
    j["plays"] = bot.plays();
    j["ads_shown"] = s.ads.shownCount();
  });
  return 0;
}

#ifdef SKYSTEP_HAS_SDL
int RunOnScreen(LaunchOptions& o, Session& s, const Hook& hook) {
  engine::Engine& eng = *s.engine;
  if (!o.screenshot.empty()) {
    platform::sdl::ScreenshotOptions opts;
    opts.path = o.screenshot;
    opts.frames = o.frames.value_or(120);
    if (o.size) opts.width = o.size->width, opts.height = o.size->height;
    opts.fontPath = o.font;
    eng.Start(o.scene, 1.0f / 60.0f);
    return platform::sdl::RenderScreenshot(eng, opts, hook);
  }
  if (o.benchmarkRender) {
    const PixelSize size = o.size.value_or(PixelSize{720, 1280});
    eng.Start(o.scene == game::kLaunchScene ? game::scenes::kMainScene : o.scene, 1.0f / 60.0f);
    return platform::sdl::BenchmarkRender(eng, o.frames.value_or(600), size.width, size.height, hook);
  }
  platform::sdl::WindowOptions opts;
  opts.fullscreen = o.fullscreen;
  opts.fontPath = o.font;
  opts.audio = s.sdlAudio.get();
  eng.Start(o.scene, 1.0f / 60.0f);
  return platform::sdl::RunWindow(eng, opts, hook);
}
#endif

}  // namespace

LaunchDefaults GameLaunchDefaults() {
  LaunchDefaults d;
  d.scenes = game::SceneIndices();
  d.scene = game::kLaunchScene;
  d.storeLink = game::options::DefaultStoreLink;
  d.adAppId = game::options::DefaultAdAppId;
  d.adUnitId = game::options::DefaultAdUnitId;
  d.getenv = [](const char* name) -> const char* { return std::getenv(name); };
  return d;
}

int Launch(LaunchOptions o) {
  if (o.printSettings) return PrintSettings(o);
  FallBackToHeadless(o);
  Session s(o);
  if (o.benchmarkRender) o.autoplay = true;  // the benchmark renders a run in play
  game::autoplay::BotOptions botOptions;
  botOptions.seed = o.seed.value_or(1);
  game::autoplay::AutoplayBot bot(botOptions);
  const Hook hook = [&](engine::Engine& e, engine::InputFrame& in) {
    if (o.autoplay) bot(e, in);
  };

  int exitCode = 0;
  if (o.control) {
    platform::headless::HeadlessHost host(*s.engine);
    host.Start(o.scene);
    exitCode = platform::headless::RunControl(*s.engine, host, std::cin, std::cout);
  } else if (o.headless) {
    exitCode = RunHeadless(o, s, bot, hook);
  } else {
#ifdef SKYSTEP_HAS_SDL
    exitCode = RunOnScreen(o, s, hook);
#else
    std::cerr << "skystep: built without the SDL front end\n";
    exitCode = 2;
#endif
  }
  s.settings->Flush();
  return exitCode;
}

}  // namespace app
