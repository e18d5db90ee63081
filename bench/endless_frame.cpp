// The endless mode with the autoplay bot playing: logic, physics, tweens and UI, no
// renderer. Counters: median_ns (the median frame), sim_s_per_wall_s (scaled game seconds
// run per wall-clock second of frames), and the bot's plays over the run. The first frames
// (splash of the menu, the bot pressing play) run before the timing starts.
#include "endless_game.h"
#include "frame_timing.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWarmupFrames = 120;  // 2 s: the bot waits on the menu, then presses play

void BM_EndlessFrame(benchmark::State& state) {
  bench::EndlessGame game;
  for (int i = 0; i < kWarmupFrames; ++i) game.Step();
  bench::FrameTimes times;
  times.Reserve(static_cast<std::size_t>(state.max_iterations));
  const double simStart = game.engine().time().time;
  for (auto _ : state) state.SetIterationTime(times.Time([&] { game.Step(); }));
  const double simSeconds = game.engine().time().time - simStart;
  state.counters["seed"] = static_cast<double>(game.seed());
  state.counters["median_ns"] = times.MedianNs();
  state.counters["sim_s_per_wall_s"] = simSeconds / times.TotalSeconds();
  state.counters["plays"] = game.bot().plays();
  state.counters["restarts"] = game.bot().restarts();
}
// 36,000 frames: ten minutes of play at 60 frames per second, several runs and restarts.
BENCHMARK(BM_EndlessFrame)->Iterations(36000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
