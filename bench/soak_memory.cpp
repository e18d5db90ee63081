// A long headless session with the autoplay bot playing and nobody reading the log or the
// sound plays, as on a phone: resident memory after a warm-up and at the end. The engine keeps
// only what a reader has not taken, bounded, so the growth stays within a megabyte over the
// ten hours. Counters: rss_warm_kb (after the warm-up), rss_max_kb, rss_growth_kb (the
// largest sample past the warm-up less the warm one), plays (sound plays made), plays_kept,
// log_lines, log_kept. SKYSTEP_SOAK_HOURS sets the simulated hours (default 10).
#include "endless_game.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

constexpr double kWarmupSeconds = 600.0;   // ten minutes: pools, the ring and the caches fill
constexpr double kSampleSeconds = 60.0;    // one sample a simulated minute

long ResidentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double SoakHours() {
  const char* env = std::getenv("SKYSTEP_SOAK_HOURS");
  const double hours = env ? std::atof(env) : 10.0;
  return hours > 0.0 ? hours : 10.0;
}

void BM_SoakMemory(benchmark::State& state) {
  const double hours = SoakHours();
  for (auto _ : state) {
    bench::EndlessGame game;
    const float frame = game.host().options().frameTime;
    const auto framesFor = [&](double seconds) { return static_cast<long>(seconds / frame); };
    for (long f = 0; f < framesFor(kWarmupSeconds); ++f) game.Step();
    const long warm = ResidentKb();
    long highest = warm;
    const long samples = static_cast<long>((hours * 3600.0 - kWarmupSeconds) / kSampleSeconds);
    for (long s = 0; s < samples; ++s) {
      for (long f = 0; f < framesFor(kSampleSeconds); ++f) game.Step();
      highest = std::max(highest, ResidentKb());
    }
    engine::Engine& e = game.engine();
    state.counters["seed"] = static_cast<double>(game.seed());
    state.counters["rss_warm_kb"] = static_cast<double>(warm);
    state.counters["rss_max_kb"] = static_cast<double>(highest);
    state.counters["rss_growth_kb"] = static_cast<double>(highest - warm);
    state.counters["plays"] = static_cast<double>(e.audio().playCount());
    state.counters["plays_kept"] = static_cast<double>(e.audio().plays().size());
    state.counters["log_lines"] = static_cast<double>(e.log().lineCount());
    state.counters["log_kept"] = static_cast<double>(e.log().lines().size());
    state.counters["sim_hours"] = hours;
  }
}
BENCHMARK(BM_SoakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
