#include "launch_options.h"

#include "core/daily_date.h"
#include "decimal_text.h"

#include <CLI/CLI.hpp>
#include <engine/reference_screen.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace app {
namespace {

// Whole numbers are read strictly: digits only (a leading '-' where negatives are allowed),
// no base prefixes, no spaces, nothing after them, and nothing past the range.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite decimal number; "nan", "inf" and values past a double are refused.
std::optional<double> RealNumber(std::string_view text) {
  const std::optional<double> value = ReadDecimal(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

[[noreturn]] void Refuse(const char* flag, const std::string& text, const std::string& expected) {
  throw CLI::ValidationError(flag, "'" + text + "' is not " + expected);
}

std::int64_t CountIn(const char* flag, const std::string& text, std::int64_t min, std::int64_t max) {
  const auto n = WholeNumber<std::int64_t>(text);
  if (!n || *n < min || *n > max)
    Refuse(flag, text, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return *n;
}

double RealIn(const char* flag, const std::string& text, double min, double max, const char* range) {
  const auto x = RealNumber(text);
  if (!x || *x < min || *x > max) Refuse(flag, text, range);
  return *x;
}

PixelSize SizeOf(const char* flag, const std::string& text) {
  const auto x = text.find('x');
  const auto side = [&](std::string_view part) { return WholeNumber<int>(part).value_or(0); };
  const std::string expected = "WIDTHxHEIGHT with each side from 1 to " + std::to_string(kMaxSide) + " pixels";
  if (x == std::string::npos) Refuse(flag, text, expected);
  PixelSize size{side(std::string_view(text).substr(0, x)), side(std::string_view(text).substr(x + 1))};
  if (size.width < 1 || size.width > kMaxSide || size.height < 1 || size.height > kMaxSide) Refuse(flag, text, expected);
  return size;
}

std::string SceneList(const std::vector<int>& scenes) {
  std::string list;
  for (int s : scenes) list += (list.empty() ? "" : ", ") + std::to_string(s);
  return list;
}

// The option's value from the environment when the command line leaves the option out.
void FromEnvironment(const CLI::App& cli, const char* flag, const LaunchDefaults& defaults, const char* variable,
                     std::string& value) {
  if (cli.count(flag) != 0 || !defaults.getenv) return;
  if (const char* env = defaults.getenv(variable); env && *env) value = env;
}

// The bot's options steer the bot only, so each needs --autoplay.
void AddBot(CLI::App& cli, LaunchOptions& o, CLI::Option* autoplay) {
  cli.add_option_function<std::string>(
         flags::Level,
         [&o](const std::string& t) {
           auto plan = game::levels::ParseLevelChoice(t);
           if (!plan) Refuse(flags::Level, t, "MODE:N (a mode of the level menu and one of its level numbers) or all");
           o.levels = std::move(*plan);
         },
         "With --autoplay: play challenge level MODE:N (e.g. PerfectBounce:3), or all of them in order")
      ->type_name("MODE:N|all")
      ->needs(autoplay);
  cli.add_option_function<std::string>(
         flags::BotMistakes,
         [&o](const std::string& t) { o.botMistakes = RealIn(flags::BotMistakes, t, 0.0, 1.0, "a chance from 0 to 1"); },
         "With --autoplay: the bot's chance per stair of misjudging its aim (0: never)")
      ->type_name("R")
      ->needs(autoplay);
}

void AddModes(CLI::App& cli, LaunchOptions& o) {
  cli.add_flag(flags::Headless, o.headless, "Run without a window; print one JSON summary line at the end");
  AddBot(cli, o, cli.add_flag(flags::Autoplay, o.autoplay, "Let the bot play: headless, offscreen, as the window's attract mode, and in the frames that step runs under --control. It reads the stored progress but saves nothing unless --data-dir is named"));
  cli.add_flag(flags::Control, o.control, "Serve the JSON-lines automation protocol on stdin/stdout");
  cli.add_flag(flags::PrintSettings, o.printSettings, "Print the stored settings, one key<TAB>type<TAB>value line each");
  cli.add_option(flags::Screenshot, o.screenshot, "Render offscreen and write a PNG of the last frame");
  cli.add_flag(flags::BenchmarkRender, o.benchmarkRender, "Render the run offscreen and print fps and p99 frame time");
  cli.add_option_function<std::string>(
         flags::BenchmarkStartup,
         [&o](const std::string& t) {
           const std::string target = t.empty() ? "window" : t;
           if (target != "window" && target != "offscreen" && target != "headless")
             Refuse(flags::BenchmarkStartup, t, "window, offscreen or headless");
           o.benchmarkStartup = target;
         },
         "Time fresh starts to the first presented frame, against a bare GL context (default: window)")
      ->expected(0, 1)
      ->type_name("TARGET");
  cli.add_flag(flags::Fullscreen, o.fullscreen, "Open the window full screen");
  cli.add_flag_callback(flags::NoEdgeBlend, [&o] { o.edgeBlend = false; },
                        "Draw the 3D scene's edges as rasterised, without the edge blend (window, screenshot, benchmark)");
  cli.add_option(flags::DataDir, o.dataDir, "Directory of the stored settings (default: $XDG_DATA_HOME/skystep)");
  cli.add_option(flags::Font, o.font, "TrueType font for the UI (default: DejaVu Sans Bold)");
}

void AddRun(CLI::App& cli, LaunchOptions& o, const LaunchDefaults& d) {
  const std::string frames = "Frames to run (headless, screenshot, benchmark): 1.." + std::to_string(kMaxFrames);
  cli.add_option_function<std::string>(
         flags::Frames, [&o](const std::string& t) { o.frames = static_cast<int>(CountIn(flags::Frames, t, 1, kMaxFrames)); },
         frames)
      ->type_name("N");
  cli.add_option_function<std::string>(
         flags::Seconds,
         [&o](const std::string& t) {
           o.seconds = RealIn(flags::Seconds, t, 0.0, static_cast<double>(kMaxFrames) / kFramesPerSecond,
                              "a number of seconds above 0 and at most 2^31-1 frames at 60 per second");
           if (*o.seconds <= 0.0) Refuse(flags::Seconds, t, "a number of seconds above 0");
         },
         "Seconds to run at 60 frames per second (headless)")
      ->type_name("S");
  cli.add_option_function<std::string>(
         flags::Seed,
         [&o](const std::string& t) {
           o.seed = WholeNumber<std::uint64_t>(t);
           if (!o.seed) Refuse(flags::Seed, t, "a whole number from 0 to 18446744073709551615");
         },
         "Seed of the game's random source (default: drawn from the system's entropy and reported)")
      ->type_name("N");
  cli.add_option_function<std::string>(
         flags::Size, [&o](const std::string& t) { o.size = SizeOf(flags::Size, t); },
         "Virtual screen WxH of headless and control runs, or the offscreen size (default " +
             std::to_string(engine::kReferenceScreenWidth) + "x" + std::to_string(engine::kReferenceScreenHeight) +
             "; benchmark 720x1280)")
      ->type_name("WxH");
  cli.add_option_function<std::string>(
         flags::Dt,
         [&o](const std::string& t) {
           o.frameTime = static_cast<float>(RealIn(flags::Dt, t, kMinFrameTime, kMaxFrameTime, "a frame time from 0.001 to 0.3333 seconds"));
         },
         "Fixed frame time of headless and control runs, seconds (default 1/60)")
      ->type_name("S");
  cli.add_option_function<std::string>(
         flags::Scene,
         [&o, &d](const std::string& t) {
           const auto s = WholeNumber<int>(t);
           if (!s || std::find(d.scenes.begin(), d.scenes.end(), *s) == d.scenes.end())
             Refuse(flags::Scene, t, "a scene of the game (" + SceneList(d.scenes) + ")");
           o.scene = *s;
         },
         "Scene to start in (default: the splash)")
      ->type_name("INDEX");
}

void AddRecording(CLI::App& cli, LaunchOptions& o) {
  cli.add_option(flags::Record, o.record, "Record the run (seed, launch options, every frame's input) to FILE as it is played")
      ->type_name("FILE");
  CLI::Option* replay =
      cli.add_option(flags::Replay, o.replay,
                     "Play a recording back: headless, print the summary and the state hash; in the window, show it")
          ->type_name("FILE");
  // The recording fixes these; asking for others would be a different run.
  for (const char* fixed : {flags::Control, flags::Autoplay, flags::Seed, flags::Frames, flags::Seconds, flags::Size,
                            flags::Dt, flags::Scene, flags::Record, flags::AdLoadDelay, flags::AdFailureRate,
                            flags::AdAutoClose, flags::Screenshot, flags::BenchmarkRender})
    replay->excludes(fixed);
}

void AddDaily(CLI::App& cli, LaunchOptions& o) {
  cli.add_flag(flags::Daily, o.daily, "Play every endless run of this launch on the day's track (the daily climb)");
  cli.add_option_function<std::string>(
         flags::Date,
         [&o](const std::string& t) {
           const auto date = game::daily::ParseDate(t);
           if (!date) Refuse(flags::Date, t, "a real date written YYYY-MM-DD (1970 or later)");
           o.date = *date;
         },
         "The day of the daily climb, YYYY-MM-DD (default: today by the system's clock, UTC)")
      ->type_name("YYYY-MM-DD");
}

void AddAds(CLI::App& cli, LaunchOptions& o) {
  cli.add_option(flags::StoreLink, o.storeLink, std::string("Store link ending every share text (env ") + environment::StoreLink + ")");
  cli.add_option(flags::AdAppId, o.adAppId, std::string("Application identifier at the ad network (env ") + environment::AdAppId + ")");
  cli.add_option(flags::AdUnitId, o.adUnitId, std::string("Interstitial ad-unit identifier (env ") + environment::AdUnitId + ")");
  const char* seconds = "a number of seconds from 0 to 3600";
  cli.add_option_function<std::string>(
         flags::AdLoadDelay, [&o, seconds](const std::string& t) { o.adLoadDelay = RealIn(flags::AdLoadDelay, t, 0.0, kMaxAdSeconds, seconds); },
         "Stand-in ads: real seconds until a load finishes (default 0.5 in the window; 0 headless, where a frame takes microseconds)")
      ->type_name("S");
  cli.add_option_function<std::string>(
         flags::AdFailureRate, [&o](const std::string& t) { o.adFailureRate = RealIn(flags::AdFailureRate, t, 0.0, 1.0, "a share from 0 to 1"); },
         "Stand-in ads: share of loads that fail (0..1)")
      ->type_name("R");
  cli.add_option_function<std::string>(
         flags::AdAutoClose, [&o, seconds](const std::string& t) { o.adAutoClose = RealIn(flags::AdAutoClose, t, 0.0, kMaxAdSeconds, seconds); },
         "Stand-in ads: close a shown ad after this many seconds (0: never)")
      ->type_name("S");
}

}  // namespace

ParseResult ParseLaunchOptions(int argc, const char* const* argv, const LaunchDefaults& defaults) {
  LaunchOptions o;
  o.scene = defaults.scene;
  o.storeLink = defaults.storeLink;
  o.adAppId = defaults.adAppId;
  o.adUnitId = defaults.adUnitId;

  CLI::App cli{"Skystep: bounce the ball up the endless staircase.", "skystep"};
  AddModes(cli, o);
  AddRun(cli, o, defaults);
  AddAds(cli, o);
  AddDaily(cli, o);
  AddRecording(cli, o);

  ParseResult result;
  std::ostringstream out, err;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exitCode = cli.exit(e, out, err);
    result.output = out.str();
    result.error = err.str();
    return result;
  }
  FromEnvironment(cli, flags::StoreLink, defaults, environment::StoreLink, o.storeLink);
  FromEnvironment(cli, flags::AdAppId, defaults, environment::AdAppId, o.adAppId);
  FromEnvironment(cli, flags::AdUnitId, defaults, environment::AdUnitId, o.adUnitId);
  result.options = std::move(o);
  return result;
}

}  // namespace app
