// Heap allocations per frame of the endless mode with the autoplay bot playing. Every form
// of the global operator new and delete is replaced by a counting version. Frames are sorted
// by what happened in them:
//  - quiet: the ring's top stair did not move and no sound was played (no landing, no pickup);
//  - landing: the top stair rose (a landing recycled a stair);
// and the counters report allocations per quiet frame and per landing.
#include "endless_game.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The one piece of global state the measurement needs: allocations so far, per thread. The
// frame thread's count is what a frame costs; the ad SDK's and the settings writer's threads
// allocate on their own schedule and are not the frame's.
thread_local long allocations = 0;

void* allocate(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
  ++allocations;
  const auto a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;  // aligned_alloc wants a multiple
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try { return allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try { return allocate(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try { return allocateAligned(n, a); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try { return allocateAligned(n, a); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// A counter that misses allocations would report a flattering zero: check it sees one.
void CheckCounterSeesAllocations() {
  const long before = allocations;
  int* probe = new int(7);
  benchmark::DoNotOptimize(probe);
  delete probe;
  if (allocations - before < 1) {
    std::fprintf(stderr, "allocations: the counting operator new is not in use\n");
    std::abort();
  }
}

constexpr int kWarmupFrames = 120;  // the bot presses play; the ring and pools fill up

void BM_AllocationsPerFrame(benchmark::State& state) {
  CheckCounterSeesAllocations();
  bench::EndlessGame game;
  for (int i = 0; i < kWarmupFrames; ++i) game.Step();
  long quietFrames = 0, quietAllocs = 0, landings = 0, landingAllocs = 0, otherFrames = 0, otherAllocs = 0;
  for (auto _ : state) {
    const float topBefore = bench::EndlessGame::TopStairZ();
    const std::uint64_t playsBefore = game.engine().audio().playCount();
    const long before = allocations;
    game.Step();
    const long made = allocations - before;
    const float topAfter = bench::EndlessGame::TopStairZ();
    const bool sound = game.engine().audio().playCount() != playsBefore;
    if (topAfter == topBefore && !sound) {
      ++quietFrames, quietAllocs += made;
    } else if (topAfter > topBefore) {
      ++landings, landingAllocs += made;
    } else {  // a pickup or button sound, or a restart's new ring
      ++otherFrames, otherAllocs += made;
    }
  }
  auto per = [](long allocs, long frames) { return frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0; };
  state.counters["allocs_per_quiet_frame"] = per(quietAllocs, quietFrames);
  state.counters["allocs_per_landing"] = per(landingAllocs, landings);
  state.counters["allocs_per_other_frame"] = per(otherAllocs, otherFrames);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["landings"] = static_cast<double>(landings);
  state.counters["other_frames"] = static_cast<double>(otherFrames);
}
// 36,000 frames: ten minutes of play at 60 frames per second.
BENCHMARK(BM_AllocationsPerFrame)->Iterations(36000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
