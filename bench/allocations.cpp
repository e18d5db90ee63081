// Heap allocations per frame of the endless mode with the autoplay bot playing. Every form
// of the global operator new and delete is replaced by a counting version. Frames are sorted
// by what happened in them, and the counters report allocations per frame of each kind:
//  - restart: a new run began (the bot pressed play or restart, the scene was reloaded or the
//    run's stair ring was built);
//  - game_over: the game-over screen came up;
//  - pickup: a coin or a diamond was collected;
//  - landing: the ring's top stair rose (a landing recycled a stair);
//  - quiet: in play (a ring built, no game-over screen), the top stair did not move and no
//    sound was played;
//  - screens: the rest of the time out of play (the game-over screen counting up, the menu);
//  - other: anything else in play (a bounce that recycled nothing, a button sound).
#include "endless_game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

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

// What a frame did, from what the game shows before and after it. A frame with several of
// these counts as the first that applies, in this order: a restart's new ring outweighs the
// game over before it, a pickup the landing it came with.
enum class FrameKind { Restart, GameOver, Pickup, Landing, Quiet, Screens, Other, Count };
constexpr const char* kKindNames[] = {"restart", "game_over", "pickup", "landing", "quiet", "screens", "other"};

struct Snapshot {
  std::uint64_t loads = 0;  // scenes built: a restart reloads the run's scene
  int botPresses = 0;       // plays and restarts the bot pressed
  std::size_t stairs = 0;   // stairs in the ring: a run's start builds it
  bool gameOverShown = false;
  float topStair = 0.0f;
  std::uint64_t sounds = 0;  // plays since launch
  bool inPlay() const { return stairs > 0 && !gameOverShown; }

  static Snapshot Of(bench::EndlessGame& game) {
    auto* run = game::GameController::_instance;
    return Snapshot{game.engine().sceneLoadCount(), game.bot().plays() + game.bot().restarts(),
                    run ? run->stairContainer.size() : 0,
                    run && run->gameOverScr && run->gameOverScr->activeInHierarchy(), bench::EndlessGame::TopStairZ(),
                    game.engine().audio().playCount()};
  }
};

// Whether one of the frame's plays (the newest `count` the audio keeps) was of these clips.
bool playedAny(const std::deque<engine::PlayRecord>& plays, std::uint64_t count, std::initializer_list<std::string_view> names) {
  const std::size_t from = plays.size() - std::min<std::size_t>(plays.size(), static_cast<std::size_t>(count));
  for (std::size_t i = from; i < plays.size(); ++i)
    for (std::string_view n : names)
      if (plays[i].clip == n) return true;
  return false;
}

FrameKind Classify(bench::EndlessGame& game, const Snapshot& before, const Snapshot& after) {
  const auto& plays = game.engine().audio().plays();
  if (after.loads != before.loads || after.botPresses != before.botPresses || (after.stairs && !before.stairs))
    return FrameKind::Restart;
  if (after.gameOverShown && !before.gameOverShown) return FrameKind::GameOver;
  if (playedAny(plays, after.sounds - before.sounds, {"CoinCollect", "DiamondCollect"})) return FrameKind::Pickup;
  if (after.topStair > before.topStair) return FrameKind::Landing;
  if (!before.inPlay() || !after.inPlay()) return FrameKind::Screens;
  if (after.topStair == before.topStair && after.sounds == before.sounds) return FrameKind::Quiet;
  return FrameKind::Other;  // another sound (a bounce without a recycle, a button), or the ring moved down
}

void BM_AllocationsPerFrame(benchmark::State& state) {
  CheckCounterSeesAllocations();
  bench::EndlessGame game;
  for (int i = 0; i < kWarmupFrames; ++i) game.Step();
  constexpr auto kKinds = static_cast<std::size_t>(FrameKind::Count);
  std::array<long, kKinds> frames{}, allocs{};
  for (auto _ : state) {
    const Snapshot before = Snapshot::Of(game);
    const long start = allocations;
    game.Step();
    const long made = allocations - start;
    const auto kind = static_cast<std::size_t>(Classify(game, before, Snapshot::Of(game)));
    ++frames[kind];
    allocs[kind] += made;
  }
  state.counters["seed"] = static_cast<double>(game.seed());
  for (std::size_t k = 0; k < kKinds; ++k) {
    const std::string name = kKindNames[k];
    state.counters["allocs_per_" + name] = frames[k] ? static_cast<double>(allocs[k]) / static_cast<double>(frames[k]) : 0.0;
    state.counters[name + "_frames"] = static_cast<double>(frames[k]);
  }
}
// 36,000 frames: ten minutes of play at 60 frames per second.
BENCHMARK(BM_AllocationsPerFrame)->Iterations(36000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
