// The daily climb's ghost: what drawing it costs a frame (finding the best run's place at
// this moment, placing its decal and its "+N" label), with a ghost recorded from the bot's
// daily climb of five minutes. Counters: median_ns (the median frame of the ghost's work),
// ghost_bytes (the file of those five minutes), ghost_seconds (the run time it holds).
#include "frame_timing.h"

#include "autoplay/autoplay_bot.h"
#include "daily/daily_climb.h"
#include "daily/daily_ghost.h"
#include "daily/ghost_path.h"
#include "gameplay/game_controller.h"
#include "headless/headless_host.h"
#include "scenes/game.h"
#include "scenes/main_scene.h"
#include "standins/standin_services.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kRunSeconds = 300.0;

void BM_DailyGhostFrame(benchmark::State& state) {
  platform::standins::StandinServices standins;
  engine::Engine eng(standins.services(/*withAds=*/false));
  game::RegisterGame(eng, {.dailyDate = "2027-01-03"});
  platform::headless::HeadlessHost host(eng);
  game::autoplay::BotOptions options;
  options.mistakeRate = 0.0f;  // a long climb
  game::autoplay::AutoplayBot bot(options);
  host.setFrameHook([&](engine::Engine& e, engine::InputFrame& in) { bot(e, in); });
  host.Start(game::scenes::kMainScene);
  auto climb = [] {
    auto* run = game::GameController::_instance;
    return run ? run->gameObject().GetComponent<game::DailyClimb>() : nullptr;
  };
  host.RunUntil([&] { return climb() && climb()->runSeconds() >= kRunSeconds; }, 60 * 60 * 10);
  game::DailyClimb* c = climb();
  if (!c) return state.SkipWithError("no daily climb");
  game::daily::GhostPath path = c->path();
  path.score = game::GameController::_instance->currentScore;
  const std::string file = game::daily::EncodeGhost(path);
  c->ghost = path;

  auto* ghost = game::GameController::_instance->gameObject().GetComponent<game::DailyGhost>();
  bench::FrameTimes times;
  times.Reserve(static_cast<std::size_t>(state.max_iterations));
  double t = 0.0;
  const engine::Vec3 player{0.5f, 40.0f, 110.0f};
  for (auto _ : state) {
    state.SetIterationTime(times.Time([&] { ghost->Show(player, 60, t); }));
    t += 1.0 / 60.0;
    if (t > kRunSeconds) t = 0.0;
  }
  state.counters["median_ns"] = times.MedianNs();
  state.counters["ghost_bytes"] = static_cast<double>(file.size());
  state.counters["ghost_seconds"] = static_cast<double>(path.samples.size()) / game::daily::kGhostRate;
}
BENCHMARK(BM_DailyGhostFrame)->Iterations(18000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
