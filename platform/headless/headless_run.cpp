/*
 * Turns the options into a frame budget, steps a HeadlessHost one frame at a time until the
 * budget, a quit or stopWhen ends the run, and formats the outcome as JSON. The host lasts for one
 * run, but the engine is the caller's and keeps its scene afterwards.
 */
#include "headless/headless_run.h"

#include <chrono>
#include <cmath>

namespace platform::headless {

std::uint64_t FramesToRun(const HeadlessOptions& options) {
  if (options.frames) return *options.frames;
  if (options.seconds) {
    // A part frame rounds up, and the 1e-9 keeps division noise from adding one: at 1/60 s a
    // frame, 0.5 s gives 30 and 0.51 s (30.6) gives 31.
    const double frames = std::ceil(*options.seconds / static_cast<double>(options.host.frameTime) - 1e-9);
    // Zero, negative or NaN seconds run no frames; casting a negative count to unsigned would be
    // undefined.
    return frames > 0.0 ? static_cast<std::uint64_t>(frames) : 0;
  }
  return options.defaultFrames;
}

HeadlessResult RunHeadless(engine::Engine& engine, const HeadlessOptions& options, HeadlessHost::FrameHook hook) {
  const auto started = std::chrono::steady_clock::now();
  if (options.seed) {
    engine.random().Seed(*options.seed);
    engine.tweens().Seed(*options.seed);
  }
  HeadlessHost host(engine, options.host);
  host.setFrameHook(std::move(hook));
  if (engine.activeSceneIndex() < 0) host.Start(options.startScene);

  const std::uint64_t total = FramesToRun(options);
  HeadlessResult result;
  while (result.frames < total && !engine.quitRequested()) {
    host.Step(1);
    ++result.frames;
    if (options.stopWhen && options.stopWhen()) break;
  }
  result.quit = engine.quitRequested();
  result.simSeconds = engine.time().time;
  result.scene = engine.activeSceneIndex();
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

nlohmann::json ResultJson(const HeadlessResult& result, const ResultFields& gameFields) {
  nlohmann::json j{{"frames", result.frames},
                   {"sim_seconds", result.simSeconds},
                   {"wall_seconds", result.wallSeconds},
                   {"scene", result.scene},
                   {"quit", result.quit}};
  if (gameFields) gameFields(j);
  return j;
}

void PrintResult(std::ostream& out, const HeadlessResult& result, const ResultFields& gameFields) {
  // Invalid UTF-8 in a game field is replaced, where the default handler would throw.
  out << ResultJson(result, gameFields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
      << std::flush;
}

}  // namespace platform::headless
