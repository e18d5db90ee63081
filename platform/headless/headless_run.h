// `skystep --headless`: runs the game for a number of frames (or simulated seconds) at the
// host's fixed frame time, with no window and no sound, and reports one JSON line.
#pragma once

#include "headless/headless_host.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>

namespace platform::headless {

struct HeadlessOptions {
  // How long to run: frames wins over seconds; with neither, defaultFrames.
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;  // real (unscaled) seconds at the fixed frame time
  std::uint64_t defaultFrames = 600;
  // Seeds the engine's random source and its tweens before the first scene is built.
  std::optional<std::uint64_t> seed;
  int startScene = 0;  // built first when the engine has no scene yet
  HostOptions host;
  // Checked after every frame: the run ends early once it holds (the bot has played all
  // it was asked to). Empty: the run lasts its frames.
  std::function<bool()> stopWhen;
};

struct HeadlessResult {
  std::uint64_t frames = 0;   // frames run
  double simSeconds = 0.0;    // scaled game time at the end
  double wallSeconds = 0.0;   // real time the run took
  int scene = -1;             // active scene's build index at the end
  bool quit = false;          // the game asked to quit before the frames were up
};

// Frames a run of these options lasts.
std::uint64_t FramesToRun(const HeadlessOptions& options);

// Seeds, builds the start scene if none is active, then runs the frames (hook before
// each, as HeadlessHost::FrameHook). Stops early when the game asks to quit or stopWhen holds.
HeadlessResult RunHeadless(engine::Engine& engine, const HeadlessOptions& options,
                           HeadlessHost::FrameHook hook = {});

// Adds the game's own fields (score, coins) to the result line.
using ResultFields = std::function<void(nlohmann::json&)>;

// {"frames":N,"sim_seconds":S,"wall_seconds":W,"scene":I,"quit":false, ...game fields}
nlohmann::json ResultJson(const HeadlessResult& result, const ResultFields& gameFields = {});
// The result as one line (with its newline).
void PrintResult(std::ostream& out, const HeadlessResult& result, const ResultFields& gameFields = {});

}  // namespace platform::headless
