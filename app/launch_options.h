// The command line of the skystep executable: every option's name, its checked value and
// its default, in one place. A value out of range is an error before anything runs.
#pragma once

#include "scenes/levels.h"

#include <engine/time.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The option names the parser, the help text and the tests share.
// The seed of a benchmark launch given none: every run renders the same game.
inline constexpr std::uint64_t kBenchmarkSeed = 1;

namespace flags {
inline constexpr const char* Headless = "--headless";
inline constexpr const char* Frames = "--frames";
inline constexpr const char* Seconds = "--seconds";
inline constexpr const char* Seed = "--seed";
inline constexpr const char* DataDir = "--data-dir";
inline constexpr const char* Autoplay = "--autoplay";
inline constexpr const char* Control = "--control";
inline constexpr const char* PrintSettings = "--print-settings";
inline constexpr const char* Screenshot = "--screenshot";
inline constexpr const char* Size = "--size";
inline constexpr const char* Scene = "--scene";
inline constexpr const char* BenchmarkRender = "--benchmark-render";
inline constexpr const char* BenchmarkStartup = "--benchmark-startup";
inline constexpr const char* Fullscreen = "--fullscreen";
inline constexpr const char* NoEdgeBlend = "--no-edge-blend";
inline constexpr const char* Font = "--font";
inline constexpr const char* StoreLink = "--store-link";
inline constexpr const char* AdAppId = "--ad-app-id";
inline constexpr const char* AdUnitId = "--ad-unit-id";
inline constexpr const char* AdLoadDelay = "--ad-load-delay";
inline constexpr const char* AdFailureRate = "--ad-failure-rate";
inline constexpr const char* AdAutoClose = "--ad-auto-close";
inline constexpr const char* Dt = "--dt";
inline constexpr const char* Record = "--record";
inline constexpr const char* Replay = "--replay";
inline constexpr const char* Level = "--level";
inline constexpr const char* BotMistakes = "--bot-mistakes";
inline constexpr const char* Daily = "--daily";
inline constexpr const char* Date = "--date";
}  // namespace flags

// Environment variables that stand in for an option the command line leaves out.
namespace environment {
inline constexpr const char* StoreLink = "SKYSTEP_STORE_LINK";
inline constexpr const char* AdAppId = "SKYSTEP_AD_APP_ID";
inline constexpr const char* AdUnitId = "SKYSTEP_AD_UNIT_ID";
}  // namespace environment

// Limits of the checked values.
inline constexpr std::int64_t kMaxFrames = 2147483647;  // 2^31 - 1: every front end counts frames in an int
inline constexpr double kFramesPerSecond = 60.0;         // --seconds converts at the fixed frame time
inline constexpr int kMaxSide = 16384;                   // pixels; larger than any GL texture a renderer takes
inline constexpr double kMaxAdSeconds = 3600.0;          // ad delays; an hour is far past any real SDK's
inline constexpr double kMinFrameTime = 0.001;           // --dt, seconds: 1000 frames a second
inline constexpr double kMaxFrameTime = engine::kMaxFrameSeconds;  // the engine's longest step

struct PixelSize {
  int width = 0, height = 0;  // pixels, each 1..kMaxSide
};

struct LaunchOptions {
  // Which front end runs (the window when none of these is set).
  bool headless = false;
  bool control = false;
  bool printSettings = false;
  std::string screenshot;  // PNG path; set: render offscreen and write the last frame
  bool benchmarkRender = false;
  std::string benchmarkStartup;  // "window", "offscreen" or "headless"; empty: no start-up benchmark

  bool autoplay = false;
  bool fullscreen = false;
  bool edgeBlend = true;  // the window and offscreen renders smooth the 3D scene's edges
  std::optional<int> frames;      // 1..kMaxFrames
  std::optional<double> seconds;  // > 0, at most kMaxFrames frames at kFramesPerSecond
  std::optional<std::uint64_t> seed;  // empty: kBenchmarkSeed for a benchmark, else drawn from the system's entropy
  std::string dataDir;                // empty: the platform's data directory
  std::optional<PixelSize> size;      // virtual (headless, control) or offscreen screen; empty: the front end's default
  std::optional<float> frameTime;     // headless and control: the fixed frame time, seconds; empty: 1/60
  std::string record;                 // a recording of the run is written here
  std::string replay;                 // a recording played back instead of a player
  int scene = 0;                      // a registered scene's build index
  std::string font;                   // empty: the default font

  std::string storeLink;
  std::string adAppId;
  std::string adUnitId;
  std::optional<double> adLoadDelay;  // stand-in ads, real seconds 0..kMaxAdSeconds; empty: by front end
  double adFailureRate = 0.0;         // 0..1
  std::optional<double> adAutoClose;  // real seconds 0..kMaxAdSeconds (0: never); empty: by front end

  // The bot (--autoplay): the challenge levels it plays, in order ("MODE:N" or "all");
  // empty: the endless mode. And its chance per stair of misjudging, 0..1; empty: its own.
  std::vector<game::levels::LevelRef> levels;
  std::optional<double> botMistakes;

  // The daily climb: every endless run of the launch on the day's track; the day is --date
  // (YYYY-MM-DD), else the system's clock (UTC) at launch.
  bool daily = false;
  std::string date;  // empty: the clock; also the day the menu's DAILY button plays
};

struct ParseResult {
  std::optional<LaunchOptions> options;  // set when the program is to run
  int exitCode = 0;                      // otherwise the exit status: 0 after --help, non-zero on an error
  std::string output;                    // for standard output (the help text)
  std::string error;                     // for standard error (one line naming the option and its range)
};

struct LaunchDefaults {
  std::vector<int> scenes;  // the build indices --scene may name
  int scene = 0;            // the scene opened when --scene is left out
  std::string storeLink, adAppId, adUnitId;
  // Reads an environment variable (null: unset); std::getenv unless a test gives its own.
  std::function<const char*(const char*)> getenv;
};

// Parses argv[1..argc). Never exits and never throws; every failure is in the result.
ParseResult ParseLaunchOptions(int argc, const char* const* argv, const LaunchDefaults& defaults);

}  // namespace app
