#include "launch.h"

#include "daily_proof.h"
#include "decimal_text.h"
#include "session.h"
#include "startup_benchmark.h"

#include "autoplay/autoplay_bot.h"
#include "daily/daily_climb.h"
#include "core/daily_date.h"
#include "standins/calendars.h"
#include "autoplay/run_stats.h"
#include "headless/control.h"
#include "headless/headless_host.h"
#include "headless/headless_run.h"
#include "standins/ad_overlay.h"
#include "standins/standin_services.h"
#include "replay/run_recording.h"
#include "replay/state_hash.h"
#include "scenes/game.h"

#include <engine/engine.h>
#include <engine/recording.h>
#include <store/stored_settings.h>

#ifdef SKYSTEP_HAS_SDL
#include "sdl/display_probe.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_host.h"
#include "sdl/sdl_share.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <random>

namespace app {
namespace {

constexpr PixelSize kDefaultScreen{engine::kReferenceScreenWidth, engine::kReferenceScreenHeight};  // headless runs
constexpr float kDefaultFrameTime = 1.0f / 60.0f;

// The launch options a recording keeps besides its seed, screen, frame time and scene:
// the stand-in ads' behaviour, as the front end resolved it.
namespace recorded {
constexpr const char* AdLoadDelay = "ad-load-delay";
constexpr const char* AdFailureRate = "ad-failure-rate";
constexpr const char* AdAutoClose = "ad-auto-close";
constexpr const char* Date = "date";    // the day of the launch's daily climbs
constexpr const char* Daily = "daily";  // "1": every endless run on the day's track
}  // namespace recorded

int PrintSettings(const LaunchOptions& o) {
  engine::Log log;
  ToStandardError(log);
  auto store = platform::store::OpenStoredSettings(DataDirectory(o), log);
  std::cout << platform::store::FormatSettings(*store);
  return 0;
}

// With no display to open a window on, the game plays itself headless for two minutes (a
// recording plays itself back headless instead).
void FallBackToHeadless(LaunchOptions& o) {
  if (!Windowed(o)) return;
#ifdef SKYSTEP_HAS_SDL
  const platform::sdl::DisplayProbe display = platform::sdl::ProbeDisplay();
  if (display.state == platform::sdl::DisplayState::Answers) return;
  if (display.state == platform::sdl::DisplayState::Silent)
    std::cerr << "skystep: the display \"" << display.name << "\" does not answer; running headless";
  else
    std::cerr << "skystep: no display; running headless";
#else
  std::cerr << "skystep: built without the window; running headless";
#endif
  std::cerr << (o.replay.empty() ? " with the autoplay bot\n" : "\n");
  o.headless = true;
  // A recording brings its own input and its own end, so it gets neither the bot nor a time limit.
  if (!o.replay.empty()) return;
  o.autoplay = true;
  // Only a run with neither limit gets this one; an explicit --frames 600 stays the sole limit.
  if (!o.seconds && !o.frames) o.seconds = 120.0;
}

std::uint64_t EntropySeed() {
  std::random_device entropy;
  // Two 32-bit draws fill the high and low halves. The cast comes before the shift because
  // shifting a 32-bit value by 32 is undefined.
  return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

std::string Number(double v) { return DecimalText(v); }

// Takes the run's shape from a recording's header. False, with a line on standard error,
// when the recording asks for an option this build does not have.
// A recording's header is input like the command line: the same ranges, refused in one line
// that names the file and the line.
bool FromRecording(const engine::RecordingHeader& h, const std::string& path, LaunchOptions& o) {
  const auto refuse = [&](const std::string& field, const std::string& why) {
    const auto line = h.lines.find(field);
    std::cerr << "skystep: " << path << (line == h.lines.end() ? "" : ":" + std::to_string(line->second)) << ": " << why << '\n';
    return false;
  };
  if (h.screenWidth < 1 || h.screenWidth > kMaxSide || h.screenHeight < 1 || h.screenHeight > kMaxSide)
    return refuse("screen", "the screen is " + std::to_string(h.screenWidth) + "x" + std::to_string(h.screenHeight) +
                                "; each side is from 1 to " + std::to_string(kMaxSide) + " pixels");
  if (!(h.frameTime >= static_cast<float>(kMinFrameTime) && h.frameTime <= static_cast<float>(kMaxFrameTime)))
    return refuse("dt", "the frame time is " + Number(h.frameTime) + "; it is from 0.001 to 0.3333 seconds");
  const auto scenes = game::SceneIndices();
  if (std::find(scenes.begin(), scenes.end(), h.scene) == scenes.end())
    return refuse("scene", "scene " + std::to_string(h.scene) + " is not a scene of the game");
  o.seed = h.seed;
  o.size = PixelSize{h.screenWidth, h.screenHeight};
  o.frameTime = h.frameTime;
  o.scene = h.scene;
  for (const auto& [name, value] : h.options) {
    const std::optional<double> read = ReadDecimal(value);
    const bool number = read.has_value() && std::isfinite(*read);
    const double v = read.value_or(0.0);
    if (name == recorded::Date || name == recorded::Daily) {
      const bool sound = name == recorded::Date ? game::daily::ParseDate(value).has_value() : value == "1";
      if (!sound) return refuse("option " + name, "the option " + name + " is \"" + value + "\"; it is not a day of ours");
      if (name == recorded::Date) o.date = value;
      else o.daily = true;
      continue;
    }
    const bool delay = name == recorded::AdLoadDelay || name == recorded::AdAutoClose;
    if (!delay && name != recorded::AdFailureRate)
      return refuse("option " + name, "asks for the launch option \"" + name + ' ' + value + "\", which this build does not have");
    const double most = delay ? kMaxAdSeconds : 1.0;
    if (!number || v < 0.0 || v > most)
      return refuse("option " + name, "the option " + name + " is \"" + value + "\"; it is " +
                                           (delay ? "a number of seconds from 0 to 3600" : "a share from 0 to 1"));
    if (name == recorded::AdLoadDelay) o.adLoadDelay = v;
    else if (name == recorded::AdFailureRate) o.adFailureRate = v;
    else o.adAutoClose = v;
  }
  return true;
}

engine::RecordingHeader RecordingHeaderFor(const LaunchOptions& o, const engine::Settings& store) {
  engine::RecordingHeader h;
  h.seed = *o.seed;
  const PixelSize size = o.size.value_or(kDefaultScreen);
  h.screenWidth = size.width;
  h.screenHeight = size.height;
  h.frameTime = o.frameTime.value_or(kDefaultFrameTime);
  h.scene = o.scene;
  const auto ads = AdOptions(o);
  h.options = {{recorded::AdLoadDelay, Number(ads.loadDelaySeconds)},
               {recorded::AdFailureRate, Number(ads.failureRate)},
               {recorded::AdAutoClose, Number(ads.autoCloseSeconds)}};
  if (!o.date.empty()) h.options[recorded::Date] = o.date;
  if (o.daily) h.options[recorded::Daily] = "1";
  h.settings = store.Entries();
  return h;
}

using Hook = std::function<void(engine::Engine&, engine::InputFrame&)>;

// What every front end does after each frame: the session's statistics and the recording.
struct FrameWatch {
  game::autoplay::RunStats stats;
  std::unique_ptr<game::replay::RunRecorder> recorder;
  std::unique_ptr<DailyProof> proof;

  void Observe(engine::Engine& e) {
    stats.Observe(e);
    if (recorder) recorder->Observe(e);
    if (proof) proof->Observe(e);
  }
  void Finish(const engine::Engine& e) {
    if (!recorder) return;
    recorder->Finish(e);
    if (!recorder->ok()) std::cerr << "skystep: the recording could not be written to the end (disk full?)\n";
  }
};

void PrintSummary(const LaunchOptions& o, Session& s, const FrameWatch& watch, const game::autoplay::AutoplayBot& bot,
                  const platform::headless::HeadlessResult& result) {
  platform::headless::PrintResult(std::cout, result, [&](nlohmann::json& j) {
    const auto& stats = watch.stats;
    j["seed"] = *o.seed;
    j["state_hash"] = engine::HashText(game::replay::StateHash(*s.engine));
    j["finished_runs"] = stats.runs();
    j["finished_scores"] = stats.scores();
    j["mean_finished_score"] = stats.meanScore();
    j["score_in_play"] = stats.inProgressScore() ? nlohmann::json(*stats.inProgressScore()) : nlohmann::json();
    j["stored_best_score"] = stats.bestScore();
    j["gems"] = stats.gems();
    j["landings"] = stats.landings();
    j["bot_plays"] = bot.plays();
    j["ads_shown"] = s.standins.ads.shownCount();
    j["levels_won"] = stats.levelsWon();
    j["levels_failed"] = stats.levelsFailed();
    const std::string& day = s.gameOptions.dailyDate;
    j["daily_date"] = day.empty() ? nlohmann::json() : nlohmann::json(day);
    j["daily_best"] = day.empty() ? nlohmann::json() : nlohmann::json(game::daily::StoredBest(*s.settings, day));
  });
}

platform::headless::HostOptions HostOptionsFor(const LaunchOptions& o) {
  const PixelSize size = o.size.value_or(kDefaultScreen);
  return platform::headless::HostOptions{o.frameTime.value_or(kDefaultFrameTime), size.width, size.height};
}

int RunHeadless(const LaunchOptions& o, Session& s, FrameWatch& watch, game::autoplay::AutoplayBot& bot,
                const Hook& hook) {
  platform::headless::HeadlessOptions opts;
  if (o.frames) opts.frames = static_cast<std::uint64_t>(*o.frames);
  opts.seconds = o.seconds;
  opts.startScene = o.scene;
  opts.host = HostOptionsFor(o);
  // Stops the run once the bot has finished its list of levels. In the endless mode there is no
  // such list, so just the frame and second limits are passed on. The lambda refers to the bot,
  // which outlives this call.
  if (o.autoplay && !o.levels.empty()) opts.stopWhen = [&] { return bot.levelsDone(); };
  auto result = platform::headless::RunHeadless(*s.engine, opts, hook);
  watch.Finish(*s.engine);
  PrintSummary(o, s, watch, bot, result);
  return 0;
}

// A recording played back headless: the summary and the state hash, or the place where the
// playback left the recorded run (exit status 3).
int PlayBackHeadless(const LaunchOptions& o, Session& s, FrameWatch& watch, game::autoplay::AutoplayBot& bot,
                     game::replay::Playback& playback) {
  const auto started = std::chrono::steady_clock::now();
  s.engine->Start(o.scene, *o.frameTime);
  platform::headless::HeadlessResult result;
  result.frames = game::replay::PlayAll(*s.engine, playback);
  result.quit = s.engine->quitRequested();
  result.simSeconds = s.engine->time().time;
  result.scene = s.engine->activeSceneIndex();
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!playback.damage().empty()) {
    std::cerr << "skystep: " << playback.damage() << '\n';
    return 2;
  }
  if (playback.divergence()) {
    std::cerr << "skystep: " << o.replay << ": " << *playback.divergence() << '\n';
    return 3;
  }
  if (!playback.complete())
    std::cerr << "skystep: " << o.replay << " has no end line (the recorded run was cut short); played its "
              << result.frames << " frames\n";
  PrintSummary(o, s, watch, bot, result);
  return 0;
}

int RunControl(const LaunchOptions& o, Session& s, FrameWatch& watch, const Hook& hook) {
  platform::headless::HeadlessHost host(*s.engine, HostOptionsFor(o));
  if (o.autoplay) host.setFrameHook(hook);  // the bot plays the frames that step runs
  host.Start(o.scene);
  platform::headless::ControlObserver observer;
  // A client can reseed the game or ask for a scene between frames. Neither is part of a frame's
  // input, so the recorder is told of them separately.
  if (watch.recorder) {
    observer.seeded = [&watch](std::uint64_t seed) { watch.recorder->Seeded(seed); };
    observer.loadAsked = [&watch](int scene) { watch.recorder->LoadAsked(scene); };
  }
  const int exitCode = platform::headless::RunControl(*s.engine, host, std::cin, std::cout, {}, std::move(observer));
  watch.Finish(*s.engine);
  return exitCode;
}

#ifdef SKYSTEP_HAS_SDL
// A window of the launch's, or why it did not open.
struct LaunchWindow {
  std::unique_ptr<platform::sdl::GameWindow> window;
  int failure = 0;
};

platform::sdl::WindowOptions WindowOptionsFor(const LaunchOptions& o) {
  platform::sdl::WindowOptions opts;
  opts.fullscreen = o.fullscreen;
  opts.edgeBlend = o.edgeBlend;
  opts.fontPath = o.font;
  opts.cacheDir = DataDirectory(o);  // the glyph atlas and the shader programs are kept beside the store
  return opts;
}

int RunOnScreen(LaunchOptions& o, Session& s, FrameWatch& watch, const Hook& hook, game::replay::Playback* playback,
                LaunchWindow& opened) {
  engine::Engine& eng = *s.engine;
  if (Offscreen(o)) eng.assets().PaintAhead();  // these draw a later screen at once
  if (!o.screenshot.empty()) {
    platform::sdl::ScreenshotOptions opts;
    opts.path = o.screenshot;
    opts.frames = o.frames.value_or(120);
    if (o.size) opts.width = o.size->width, opts.height = o.size->height;
    opts.fontPath = o.font;
    opts.edgeBlend = o.edgeBlend;
    eng.Start(o.scene, kDefaultFrameTime);
    return platform::sdl::RenderScreenshot(eng, opts, hook);
  }
  if (o.benchmarkRender) {
    const PixelSize size = o.size.value_or(PixelSize{720, 1280});
    eng.Start(o.scene == game::kLaunchScene ? game::scenes::kMainScene : o.scene, kDefaultFrameTime);
    return platform::sdl::BenchmarkRender(eng, o.frames.value_or(600), size.width, size.height, hook,
                                          platform::sdl::kDefaultSamples, o.edgeBlend, *o.seed);
  }
  platform::sdl::WindowOptions opts = WindowOptionsFor(o);
  opts.audio = s.sdlAudio.get();
  // The audio device opens, and the sprites of later screens are painted, once the player
  // sees the first frame, not before it.
  opts.firstFramePresented = [&s] {
    if (s.sdlAudio) s.sdlAudio->OpenInBackground();
    s.engine->assets().PaintAhead();
  };
  if (playback)  // the recorded play, frame by frame, at its own frame times (an honest attract mode)
    opts.playback = [&eng, playback](engine::InputFrame& input, float& frameTime) {
      return playback->Check(eng) && playback->Next(eng, input, frameTime);
    };
  eng.Start(o.scene, o.frameTime.value_or(kDefaultFrameTime));
  const int exitCode = opened.window ? opened.window->Run(eng, opts, hook) : opened.failure;
  if (s.sdlAudio) s.sdlAudio->FinishOpening();  // SDL's subsystems start and stop without locks
  opened.window.reset();
  watch.Finish(eng);
  if (playback && !playback->damage().empty()) {
    std::cerr << "skystep: " << playback->damage() << '\n';
    return 2;
  }
  if (playback && playback->divergence()) {
    std::cerr << "skystep: " << o.replay << ": " << *playback->divergence() << '\n';
    return 3;
  }
  return exitCode;
}
#endif

}  // namespace

LaunchDefaults GameLaunchDefaults() {
  LaunchDefaults d;
  d.scenes = game::SceneIndices();
  d.scene = game::kLaunchScene;
  d.storeLink = game::kDefaultStoreLink;
  d.adAppId = game::kDefaultAdAppId;
  d.adUnitId = game::kDefaultAdUnitId;
  d.getenv = [](const char* name) -> const char* { return std::getenv(name); };
  return d;
}

int Launch(LaunchOptions o) {
  if (o.printSettings) return PrintSettings(o);
  if (!o.benchmarkStartup.empty()) return RunStartupBenchmark(o);
  std::unique_ptr<engine::RecordingReader> recording;
  if (!o.replay.empty()) {
    std::string error;
    recording = engine::RecordingReader::Open(o.replay, error);
    if (!recording) {
      std::cerr << "skystep: " << error << '\n';
      return 2;
    }
    if (!FromRecording(recording->header(), o.replay, o)) return 2;
  }
  FallBackToHeadless(o);
  if (o.benchmarkRender) o.autoplay = true;  // the benchmark renders a run in play
  // Two benchmark runs render the same game unless told otherwise: a new seed each launch
  // made the spread between runs that of the games drawn, not of the renderer.
  if (!o.seed && o.benchmarkRender) o.seed = kBenchmarkSeed;
  if (!o.seed) o.seed = EntropySeed();
  // A recorded launch fixes its day at its start, so that its playback meets the same track.
  if (!o.record.empty() && o.date.empty()) o.date = platform::standins::SystemCalendar().TodayUtc();
  std::unique_ptr<Session> session;
#ifdef SKYSTEP_HAS_SDL
  LaunchWindow window;
  if (Windowed(o)) {
    // The window opens on this thread while the session is built on another: the two
    // longest steps of a start, side by side. The session is the same either way.
    std::future<std::unique_ptr<Session>> building = std::async(std::launch::async, [&o, &recording] {
      auto built = std::make_unique<Session>(o, recording ? &recording->header() : nullptr);
      PrepareFirstTextures(*built);
      return built;
    });
    window.window = platform::sdl::GameWindow::Open(WindowOptionsFor(o), window.failure);
    session = building.get();
    if (window.window) window.window->AdoptTextures(std::move(session->firstTextures));
  }
#endif
  if (!session) session = std::make_unique<Session>(o, recording ? &recording->header() : nullptr);
  Session& s = *session;

  FrameWatch watch;
  if (!o.record.empty()) {
    std::string error;
    watch.recorder = game::replay::RunRecorder::Create(o.record, RecordingHeaderFor(o, *s.settings), error);
    if (!watch.recorder) {
      std::cerr << "skystep: " << error << '\n';
      return 2;
    }
  }
  // A launch that keeps files and is not recorded already keeps the proof of the day's best.
  if (s.files && o.record.empty() && !o.control) watch.proof = DailyProof::Create(RecordingHeaderFor(o, *s.settings), *s.settings);
  s.engine->onFrameEnd = [&] { watch.Observe(*s.engine); };

  game::autoplay::BotOptions botOptions;
  botOptions.seed = *o.seed;
  if (o.botMistakes) botOptions.mistakeRate = static_cast<float>(*o.botMistakes);
  botOptions.levels = o.levels;
  botOptions.adClosePath = platform::standins::kAdClosePath;  // the session's ads are the stand-in's
  game::autoplay::AutoplayBot bot(botOptions);
  const Hook hook = [&](engine::Engine& e, engine::InputFrame& in) {
    if (o.autoplay) bot(e, in);
  };
  std::optional<game::replay::Playback> playback;
  if (recording) playback.emplace(std::move(recording));

  int exitCode = 0;
  if (o.control) {
    exitCode = RunControl(o, s, watch, hook);
  } else if (o.headless && playback) {
    exitCode = PlayBackHeadless(o, s, watch, bot, *playback);
  } else if (o.headless) {
    exitCode = RunHeadless(o, s, watch, bot, hook);
  } else {
#ifdef SKYSTEP_HAS_SDL
    exitCode = RunOnScreen(o, s, watch, hook, playback ? &*playback : nullptr, window);
#else
    std::cerr << "skystep: built without the SDL front end\n";
    exitCode = 2;
#endif
  }
  s.engine->onFrameEnd = nullptr;
  s.settings->Flush();
  return exitCode;
}

}  // namespace app
