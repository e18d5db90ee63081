// What a stored-settings write costs the frame thread, with the SQLite store in a temporary
// directory: SetInt / SetString timed call by call (counters p50_us, p99_us, p999_us, max_us),
// back to back and spaced out like a game's writes (with the same pattern on MemorySettings as
// the machine's floor: a lone ~1 us call sampled now and then shows interrupts and cache misses);
// the first write after a Flush, when the writer idles (it is never woken by a write); and Flush itself, which
// waits for the commit.
#include "engine/log.h"
#include "store/stored_settings.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skystep-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The keys the game writes, round robin.
const std::array<std::string, 7> kKeys = {"HighScore", "Gems", "Sound", "EnvironmentMode", "BallTextureName",
                                          "BallIndicatorName", "NumberOfStairs"};

void ReportPercentiles(benchmark::State& state, std::vector<double>& nanoseconds) {
  if (nanoseconds.empty()) return;
  std::sort(nanoseconds.begin(), nanoseconds.end());
  auto at = [&](double q) { return nanoseconds[static_cast<std::size_t>(q * static_cast<double>(nanoseconds.size() - 1))] / 1000.0; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = nanoseconds.back() / 1000.0;
}

double ElapsedNs(Clock::time_point from, Clock::time_point to) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
}

// Times each write on store; gap > 0 waits that long (spinning, untimed) after each one.
template <class WriteFn>
void TimeWrites(benchmark::State& state, engine::Settings& store, WriteFn write, std::chrono::microseconds gap) {
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  std::int32_t i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    write(store, kKeys[static_cast<std::size_t>(i) % kKeys.size()], i);
    const Clock::time_point end = Clock::now();
    samples.push_back(ElapsedNs(start, end));
    ++i;
    while (Clock::now() - end < gap) {
    }
  }
  store.Flush();
  ReportPercentiles(state, samples);
}

template <class WriteFn>
void TimeStoredWrites(benchmark::State& state, WriteFn write, std::chrono::microseconds gap) {
  BenchDir dir;
  engine::Log log;
  auto store = platform::store::OpenStoredSettings(dir.path(), log);
  TimeWrites(state, *store, write, gap);
  if (!log.lines().empty()) state.SkipWithError(log.lines().front().c_str());
}

void SetInt(engine::Settings& s, const std::string& key, std::int32_t i) { s.SetInt(key, i); }
void SetString(engine::Settings& s, const std::string& key, std::int32_t i) {
  s.SetString(key, i % 2 ? "Night" : "Ball_Texture_Lava_" + std::to_string(i));
}

constexpr std::chrono::microseconds kSpacing{1000};

void BM_SetInt(benchmark::State& state) { TimeStoredWrites(state, SetInt, {}); }
void BM_SetString(benchmark::State& state) { TimeStoredWrites(state, SetString, {}); }
void BM_SetIntSpaced(benchmark::State& state) { TimeStoredWrites(state, SetInt, kSpacing); }
void BM_MemorySetIntSpaced(benchmark::State& state) {
  engine::MemorySettings store;
  TimeWrites(state, store, SetInt, kSpacing);
}

// Going to the background flushes and the writer idles; the next write must cost no more.
void BM_SetIntAfterFlush(benchmark::State& state) {
  BenchDir dir;
  engine::Log log;
  auto store = platform::store::OpenStoredSettings(dir.path(), log);
  std::vector<double> samples;
  std::int32_t i = 0;
  for (auto _ : state) {
    store->Flush();
    const Clock::time_point asleep = Clock::now() + std::chrono::milliseconds(1);
    while (Clock::now() < asleep) {
    }
    const Clock::time_point start = Clock::now();
    store->SetInt("Gems", ++i);
    samples.push_back(ElapsedNs(start, Clock::now()));
  }
  ReportPercentiles(state, samples);
}

void BM_Flush(benchmark::State& state) {
  BenchDir dir;
  engine::Log log;
  auto store = platform::store::OpenStoredSettings(dir.path(), log);
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  std::int32_t i = 0;
  for (auto _ : state) {
    store->SetInt(kKeys[static_cast<std::size_t>(i) % kKeys.size()], i);
    ++i;
    const Clock::time_point start = Clock::now();
    store->Flush();
    samples.push_back(ElapsedNs(start, Clock::now()));
  }
  ReportPercentiles(state, samples);
}

BENCHMARK(BM_SetInt)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetString)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntSpaced)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemorySetIntSpaced)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntAfterFlush)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flush)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
