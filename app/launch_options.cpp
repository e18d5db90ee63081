#include "launch_options.h"

#include "command_line.h"
#include "core/daily_date.h"
#include "decimal_text.h"

#include <engine/reference_screen.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

using command_line::Option;
using command_line::Takes;
using Refusal = std::optional<std::string>;  // what the option expected; empty: taken

// Whole numbers are read strictly: digits only (a leading '-' where negatives are allowed),
// no base prefixes, no spaces, nothing after them, and nothing past the range.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" stops short of the end, "3000000000" overflows an int and sets ec, and "-1" read as
  // unsigned is an error instead of wrapping to a huge value. A leading plus sign is refused too.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite decimal number; "nan", "inf" and values past a double are refused.
std::optional<double> RealNumber(std::string_view text) {
  const std::optional<double> value = ReadDecimal(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> CountIn(const std::string& text, std::int64_t min, std::int64_t max) {
  const auto n = WholeNumber<std::int64_t>(text);
  if (!n || *n < min || *n > max) return std::nullopt;
  return n;
}

std::string CountRange(std::int64_t min, std::int64_t max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

std::optional<double> RealIn(const std::string& text, double min, double max) {
  const auto x = RealNumber(text);
  if (!x || *x < min || *x > max) return std::nullopt;
  return x;
}

// A real-valued option: the value in [min, max] goes to `to`, else `range` is what was expected.
template <class T>
std::function<Refusal(const std::string&)> Real(std::optional<T>& to, double min, double max, const char* range) {
  return [&to, min, max, range](const std::string& t) -> Refusal {
    const auto x = RealIn(t, min, max);
    if (!x) return range;
    to = static_cast<T>(*x);
    return std::nullopt;
  };
}

std::optional<PixelSize> SizeOf(const std::string& text) {
  const auto x = text.find('x');
  const auto side = [&](std::string_view part) { return WholeNumber<int>(part).value_or(0); };
  if (x == std::string::npos) return std::nullopt;
  PixelSize size{side(std::string_view(text).substr(0, x)), side(std::string_view(text).substr(x + 1))};
  if (size.width < 1 || size.width > kMaxSide || size.height < 1 || size.height > kMaxSide) return std::nullopt;
  return size;
}

std::string SceneList(const std::vector<int>& scenes) {
  std::string list;
  // The separator goes before each entry but the first: scenes 0 and 2 give "0, 2".
  for (int s : scenes) list += (list.empty() ? "" : ", ") + std::to_string(s);
  return list;
}

Option Switch(const char* name, std::string help, std::function<void(bool)> set) {
  Option row;
  row.name = name;
  row.help = std::move(help);
  row.set = std::move(set);
  return row;
}

Option Flag(const char* name, bool& to, std::string help) {
  return Switch(name, std::move(help), [&to](bool on) { to = on; });
}

Option Checked(const char* name, const char* typeName, std::string help, std::function<Refusal(const std::string&)> take) {
  Option row;
  row.name = name;
  row.takes = Takes::Value;
  row.typeName = typeName;
  row.help = std::move(help);
  row.take = std::move(take);
  return row;
}

Option Text(const char* name, std::string& to, std::string help, const char* typeName = "TEXT") {
  return Checked(name, typeName, std::move(help), [&to](const std::string& t) -> Refusal {
    to = t;
    return std::nullopt;
  });
}

// The bot's options steer the bot only, so each needs --autoplay.
void AddBot(std::vector<Option>& rows, LaunchOptions& o) {
  rows.push_back(Checked(flags::Level, "MODE:N|all",
                         "With --autoplay: play challenge level MODE:N (e.g. PerfectBounce:3), or all of them in order",
                         [&o](const std::string& t) -> Refusal {
                           auto plan = game::levels::ParseLevelChoice(t);
                           if (!plan) return "MODE:N (a mode of the level menu and one of its level numbers) or all";
                           o.levels = std::move(*plan);
                           return std::nullopt;
                         }));
  rows.back().needs = {flags::Autoplay};
  rows.push_back(Checked(flags::BotMistakes, "R", "With --autoplay: the bot's chance per stair of misjudging its aim (0: never)",
                         Real(o.botMistakes, 0.0, 1.0, "a chance from 0 to 1")));
  rows.back().needs = {flags::Autoplay};
}

void AddModes(std::vector<Option>& rows, LaunchOptions& o) {
  rows.push_back(Flag(flags::Headless, o.headless, "Run without a window; print one JSON summary line at the end"));
  rows.push_back(Flag(flags::Autoplay, o.autoplay, "Let the bot play: headless, offscreen, as the window's attract mode, and in the frames that step runs under --control. It reads the stored progress but saves nothing unless --data-dir is named"));
  AddBot(rows, o);
  rows.push_back(Flag(flags::Control, o.control, "Serve the JSON-lines automation protocol on stdin/stdout"));
  rows.push_back(Flag(flags::PrintSettings, o.printSettings, "Print the stored settings, one key<TAB>type<TAB>value line each"));
  rows.push_back(Text(flags::Screenshot, o.screenshot, "Render offscreen and write a PNG of the last frame"));
  rows.push_back(Flag(flags::BenchmarkRender, o.benchmarkRender, "Render the run offscreen and print fps and p99 frame time"));
  rows.push_back(Checked(flags::BenchmarkStartup, "TARGET",
                         "Time fresh starts to the first presented frame, against a bare GL context (default: window)",
                         [&o](const std::string& t) -> Refusal {
                           const std::string target = t.empty() ? "window" : t;
                           if (target != "window" && target != "offscreen" && target != "headless")
                             return "window, offscreen or headless";
                           o.benchmarkStartup = target;
                           return std::nullopt;
                         }));
  rows.back().takes = Takes::OptionalValue;
  rows.push_back(Flag(flags::Fullscreen, o.fullscreen, "Open the window full screen"));
  rows.push_back(Switch(flags::NoEdgeBlend,
                       "Draw the 3D scene's edges as rasterised, without the edge blend (window, screenshot, benchmark)",
                       [&o](bool on) {
                         if (on) o.edgeBlend = false;
                       }));
  rows.push_back(Text(flags::DataDir, o.dataDir, "Directory of the stored settings (default: $XDG_DATA_HOME/skystep)"));
  rows.push_back(Text(flags::Font, o.font, "TrueType font for the UI (default: DejaVu Sans Bold)"));
}

void AddRun(std::vector<Option>& rows, LaunchOptions& o, const LaunchDefaults& d) {
  rows.push_back(Checked(flags::Frames, "N", "Frames to run (headless, screenshot, benchmark): 1.." + std::to_string(kMaxFrames),
                         [&o](const std::string& t) -> Refusal {
                           const auto n = CountIn(t, 1, kMaxFrames);
                           if (!n) return CountRange(1, kMaxFrames);
                           o.frames = static_cast<int>(*n);
                           return std::nullopt;
                         }));
  rows.push_back(Checked(flags::Seconds, "S", "Seconds to run at 60 frames per second (headless)",
                         [&o](const std::string& t) -> Refusal {
                           o.seconds = RealIn(t, 0.0, static_cast<double>(kMaxFrames) / kFramesPerSecond);
                           if (!o.seconds) return "a number of seconds above 0 and at most 2^31-1 frames at 60 per second";
                           if (*o.seconds <= 0.0) return "a number of seconds above 0";
                           return std::nullopt;
                         }));
  rows.push_back(Checked(flags::Seed, "N", "Seed of the game's random source (default: drawn from the system's entropy and reported)",
                         [&o](const std::string& t) -> Refusal {
                           o.seed = WholeNumber<std::uint64_t>(t);
                           if (!o.seed) return "a whole number from 0 to 18446744073709551615";
                           return std::nullopt;
                         }));
  rows.push_back(Checked(flags::Size, "WxH",
                         "Virtual screen WxH of headless and control runs, or the offscreen size (default " +
                             std::to_string(engine::kReferenceScreenWidth) + "x" +
                             std::to_string(engine::kReferenceScreenHeight) + "; benchmark 720x1280)",
                         [&o](const std::string& t) -> Refusal {
                           o.size = SizeOf(t);
                           if (!o.size) return "WIDTHxHEIGHT with each side from 1 to " + std::to_string(kMaxSide) + " pixels";
                           return std::nullopt;
                         }));
  rows.push_back(Checked(flags::Dt, "S", "Fixed frame time of headless and control runs, seconds (default 1/60)",
                         Real(o.frameTime, kMinFrameTime, kMaxFrameTime, "a frame time from 0.001 to 0.3333 seconds")));
  rows.push_back(Checked(flags::Scene, "INDEX", "Scene to start in (default: the splash)", [&o, &d](const std::string& t) -> Refusal {
    const auto s = WholeNumber<int>(t);
    if (!s || std::find(d.scenes.begin(), d.scenes.end(), *s) == d.scenes.end())
      return "a scene of the game (" + SceneList(d.scenes) + ")";
    o.scene = *s;
    return std::nullopt;
  }));
}

void AddRecording(std::vector<Option>& rows, LaunchOptions& o) {
  rows.push_back(Text(flags::Record, o.record, "Record the run (seed, launch options, every frame's input) to FILE as it is played", "FILE"));
  rows.push_back(Text(flags::Replay, o.replay,
                      "Play a recording back: headless, print the summary and the state hash; in the window, show it", "FILE"));
  // The recording fixes these; asking for others would be a different run.
  rows.back().excludes = {flags::Control, flags::Autoplay, flags::Seed, flags::Frames, flags::Seconds, flags::Size,
                          flags::Dt, flags::Scene, flags::Record, flags::AdLoadDelay, flags::AdFailureRate,
                          flags::AdAutoClose, flags::Screenshot, flags::BenchmarkRender};
}

void AddDaily(std::vector<Option>& rows, LaunchOptions& o) {
  rows.push_back(Flag(flags::Daily, o.daily, "Play every endless run of this launch on the day's track (the daily climb)"));
  rows.push_back(Checked(flags::Date, "YYYY-MM-DD", "The day of the daily climb, YYYY-MM-DD (default: today by the system's clock, UTC)",
                         [&o](const std::string& t) -> Refusal {
                           const auto date = game::daily::ParseDate(t);
                           if (!date) return "a real date written YYYY-MM-DD (1970 or later)";
                           o.date = *date;
                           return std::nullopt;
                         }));
}

void AddAds(std::vector<Option>& rows, LaunchOptions& o) {
  rows.push_back(Text(flags::StoreLink, o.storeLink, std::string("Store link ending every share text (env ") + environment::StoreLink + ")"));
  rows.push_back(Text(flags::AdAppId, o.adAppId, std::string("Application identifier at the ad network (env ") + environment::AdAppId + ")"));
  rows.push_back(Text(flags::AdUnitId, o.adUnitId, std::string("Interstitial ad-unit identifier (env ") + environment::AdUnitId + ")"));
  const char* seconds = "a number of seconds from 0 to 3600";
  rows.push_back(Checked(flags::AdLoadDelay, "S",
                         "Stand-in ads: real seconds until a load finishes (default 0.5 in the window; 0 headless, where a frame takes microseconds)",
                         Real(o.adLoadDelay, 0.0, kMaxAdSeconds, seconds)));
  rows.push_back(Checked(flags::AdFailureRate, "R", "Stand-in ads: share of loads that fail (0..1)",
                         [&o](const std::string& t) -> Refusal {
                           const auto x = RealIn(t, 0.0, 1.0);
                           if (!x) return "a share from 0 to 1";
                           o.adFailureRate = *x;
                           return std::nullopt;
                         }));
  rows.push_back(Checked(flags::AdAutoClose, "S", "Stand-in ads: close a shown ad after this many seconds (0: never)",
                         Real(o.adAutoClose, 0.0, kMaxAdSeconds, seconds)));
}

// The option's value from the environment when the command line leaves the option out.
void FromEnvironment(const command_line::CommandLine& line, const command_line::Outcome& outcome, const char* flag,
                     const LaunchDefaults& defaults, const char* variable, std::string& value) {
  for (std::size_t i = 0; i < line.options.size(); ++i)
    if (line.options[i].name == std::string_view(flag) && outcome.given[i]) return;
  if (!defaults.getenv) return;
  if (const char* env = defaults.getenv(variable); env && *env) value = env;
}

}  // namespace

ParseResult ParseLaunchOptions(int argc, const char* const* argv, const LaunchDefaults& defaults) {
  LaunchOptions o;
  o.scene = defaults.scene;
  o.storeLink = defaults.storeLink;
  o.adAppId = defaults.adAppId;
  o.adUnitId = defaults.adUnitId;

  command_line::CommandLine line{"Skystep: bounce the ball up the endless staircase.", "skystep", {}};
  AddModes(line.options, o);
  AddRun(line.options, o, defaults);
  AddAds(line.options, o);
  AddDaily(line.options, o);
  AddRecording(line.options, o);

  const command_line::Outcome outcome = command_line::Parse(line, argc, argv);
  ParseResult result;
  if (!outcome.run) {
    result.exitCode = outcome.exitCode;
    result.output = outcome.output;
    result.error = outcome.error;
    return result;
  }
  FromEnvironment(line, outcome, flags::StoreLink, defaults, environment::StoreLink, o.storeLink);
  FromEnvironment(line, outcome, flags::AdAppId, defaults, environment::AdAppId, o.adAppId);
  FromEnvironment(line, outcome, flags::AdUnitId, defaults, environment::AdUnitId, o.adUnitId);
  result.options = std::move(o);
  return result;
}

}  // namespace app
