// skystep: the game's executable. Opens the window, or runs headless, under automation, or
// offscreen; every mode runs the same engine and game code.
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

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

struct Args {
  bool headless = false, autoplay = false, control = false, printSettings = false, benchmarkRender = false;
  bool fullscreen = false;
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  std::optional<std::uint64_t> seed;
  std::string dataDir, screenshot, size, font;
  int scene = game::kLaunchScene;
  std::string storeLink = game::options::DefaultStoreLink;
  std::string adAppId = game::options::DefaultAdAppId;
  std::string adUnitId = game::options::DefaultAdUnitId;
  std::optional<double> adLoadDelay;
  double adFailureRate = 0.0, adAutoClose = 0.0;
};

[[maybe_unused]] bool parseSize(const std::string& s, int& w, int& h) {
  return !s.empty() && std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// The option's value from the environment when the command line left it at its default.
void fromEnvironment(std::string& value, const char* variable, const char* fallback) {
  const char* env = std::getenv(variable);
  if (env && *env && value == fallback) value = env;
}

int printSettings(const Args& a) {
  engine::Log log;
  log.setSink([](engine::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
  auto store = engine::OpenStoredSettings(a.dataDir.empty() ? engine::DefaultDataDirectory() : a.dataDir, log);
  std::cout << engine::FormatSettings(*store);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  CLI::App app{"Skystep: bounce the ball up the endless staircase."};
  app.add_flag("--headless", a.headless, "Run without a window; print one JSON summary line at the end");
  app.add_option("--frames", a.frames, "Frames to run (headless, screenshot, benchmark)");
  app.add_option("--seconds", a.seconds, "Seconds to run at 60 frames per second (headless)");
  app.add_option("--seed", a.seed, "Seed of the game's random source");
  app.add_option("--data-dir", a.dataDir, "Directory of the stored settings (default: $XDG_DATA_HOME/skystep)");
  app.add_flag("--autoplay", a.autoplay, "Let the bot play (headless, screenshot, or attract mode in the window)");
  app.add_flag("--control", a.control, "Serve the JSON-lines automation protocol on stdin/stdout");
  app.add_flag("--print-settings", a.printSettings, "Print the stored settings, one key<TAB>type<TAB>value line each");
  app.add_option("--screenshot", a.screenshot, "Render offscreen and write a PNG of the last frame");
  app.add_option("--size", a.size, "Offscreen size WxH (default 1080x1920; benchmark 720x1280)");
  app.add_option("--scene", a.scene, "Scene to start in (default: the splash)");
  app.add_flag("--benchmark-render", a.benchmarkRender, "Render the run offscreen and print fps and p99 frame time");
  app.add_flag("--fullscreen", a.fullscreen, "Open the window full screen");
  app.add_option("--font", a.font, "TrueType font for the UI (default: DejaVu Sans Bold)");
  app.add_option("--store-link", a.storeLink, "Store link ending every share text (env SKYSTEP_STORE_LINK)");
  app.add_option("--ad-app-id", a.adAppId, "Application identifier at the ad network (env SKYSTEP_AD_APP_ID)");
  app.add_option("--ad-unit-id", a.adUnitId, "Interstitial ad-unit identifier (env SKYSTEP_AD_UNIT_ID)");
  app.add_option("--ad-load-delay", a.adLoadDelay, "Stand-in ads: real seconds until a load finishes (default 0.5 in the window; 0 headless, where a frame takes microseconds)");
  app.add_option("--ad-failure-rate", a.adFailureRate, "Stand-in ads: share of loads that fail (0..1)");
  app.add_option("--ad-auto-close", a.adAutoClose, "Stand-in ads: close a shown ad after this many seconds (0: never)");
  CLI11_PARSE(app, argc, argv);
  fromEnvironment(a.storeLink, "SKYSTEP_STORE_LINK", game::options::DefaultStoreLink);
  fromEnvironment(a.adAppId, "SKYSTEP_AD_APP_ID", game::options::DefaultAdAppId);
  fromEnvironment(a.adUnitId, "SKYSTEP_AD_UNIT_ID", game::options::DefaultAdUnitId);

  if (a.printSettings) return printSettings(a);

  const bool offscreen = !a.screenshot.empty() || a.benchmarkRender;
  const bool window = !a.headless && !a.control && !offscreen;
  if (window && !hasDisplay()) {
    std::cerr << "skystep: no display; running headless with the autoplay bot\n";
    a.headless = a.autoplay = true;
    if (!a.seconds && !a.frames) a.seconds = 120.0;
  }
  const bool headlessLike = !window || a.headless;

  engine::Log bootLog;
  bootLog.setSink([](engine::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
  auto settings = engine::OpenStoredSettings(a.dataDir.empty() ? engine::DefaultDataDirectory() : a.dataDir, bootLog);

  platform::headless::NullAudio nullAudio;
  engine::RecordingShareSheet recordedShare;
  platform::headless::StandinAds ads(
      platform::headless::StandinAdsOptions{a.adLoadDelay.value_or(headlessLike ? 0.0 : 0.5), a.adFailureRate, a.seed.value_or(1),
                                            headlessLike && a.adAutoClose <= 0 && !a.autoplay ? 3.0 : a.adAutoClose,
                                            platform::headless::AdClock::Game});
  engine::EngineServices services{settings.get(), &nullAudio, &recordedShare, &ads};
#ifdef SKYSTEP_HAS_SDL
  std::unique_ptr<platform::sdl::SdlAudio> sdlAudio;
  std::unique_ptr<platform::sdl::ClipboardShareSheet> sdlShare;
  if (window && !a.headless) {
    sdlAudio = std::make_unique<platform::sdl::SdlAudio>();
    sdlShare = std::make_unique<platform::sdl::ClipboardShareSheet>();
    services.audio = sdlAudio.get();
    services.share = sdlShare.get();
  }
#endif
  engine::Engine eng(services);
  eng.log().setSink([](engine::LogLevel, const std::string& line) { std::cerr << line << '\n'; });
  eng.options()[game::options::StoreLink] = a.storeLink;
  eng.options()[game::options::AdAppId] = a.adAppId;
  eng.options()[game::options::AdUnitId] = a.adUnitId;
  ads.Attach(eng);
#ifdef SKYSTEP_HAS_SDL
  if (sdlShare) sdlShare->Attach(eng);
#endif
  game::RegisterGame(eng);
  if (a.seed) {
    eng.random().Seed(*a.seed);
    eng.tweens().Seed(*a.seed);
  }

  game::autoplay::BotOptions botOptions;
  botOptions.seed = a.seed.value_or(1);
  game::autoplay::AutoplayBot bot(botOptions);
  game::autoplay::RunStats stats;
  eng.onFrameEnd = [&] { stats.Observe(eng); };
  auto hook = [&](engine::Engine& e, engine::InputFrame& in) {
    if (a.autoplay) bot(e, in);
  };

  int exitCode = 0;
  if (a.control) {
    platform::headless::HeadlessHost host(eng);
    host.Start(a.scene);
    exitCode = platform::headless::RunControl(eng, host, std::cin, std::cout);
  } else if (a.headless) {
    platform::headless::HeadlessOptions opts;
    opts.frames = a.frames;
    opts.seconds = a.seconds;
    opts.seed = a.seed;
    opts.startScene = a.scene;
    auto result = platform::headless::RunHeadless(eng, opts, hook);
    platform::headless::PrintResult(std::cout, result, [&](nlohmann::json& j) {
      j["runs"] = stats.runs();
      j["scores"] = stats.scores();
      j["mean_score"] = stats.meanScore();
      j["best_score"] = stats.bestScore();
      j["gems"] = stats.gems();
      j["landings"] = stats.landings();
      j["plays"] = bot.plays();
      j["ads_shown"] = ads.shownCount();
    });
  } else {
#ifdef SKYSTEP_HAS_SDL
    int w = 0, h = 0;
    if (!a.screenshot.empty()) {
      platform::sdl::ScreenshotOptions opts;
      opts.path = a.screenshot;
      opts.frames = static_cast<int>(a.frames.value_or(120));
      if (parseSize(a.size, w, h)) opts.width = w, opts.height = h;
      opts.fontPath = a.font;
      eng.Start(a.scene, 1.0f / 60.0f);
      exitCode = platform::sdl::RenderScreenshot(eng, opts, hook);
    } else if (a.benchmarkRender) {
      if (!parseSize(a.size, w, h)) w = 720, h = 1280;
      if (!a.autoplay) a.autoplay = true;  // the benchmark renders a run in play
      eng.Start(a.scene == game::kLaunchScene ? 1 : a.scene, 1.0f / 60.0f);
      exitCode = platform::sdl::BenchmarkRender(eng, static_cast<int>(a.frames.value_or(600)), w, h, hook);
    } else {
      platform::sdl::WindowOptions opts;
      opts.fullscreen = a.fullscreen;
      opts.fontPath = a.font;
      opts.audio = sdlAudio.get();
      eng.Start(a.scene, 1.0f / 60.0f);
      exitCode = platform::sdl::RunWindow(eng, opts, hook);
    }
#else
    std::cerr << "skystep: built without the SDL front end\n";
    exitCode = 2;
#endif
  }
  settings->Flush();
  return exitCode;
}
