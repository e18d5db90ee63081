// The frame loop's own cost: 1,000 objects with three small components each, every one
// with a trivial per-frame handler, and nothing else in the scene. The time per
// iteration is ns per Engine::Frame; the median row is over nine repetitions.
#include <engine/engine.h>
#include <engine/settings.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 1000;

// Three kinds so the loop sees distinct vtables, as a real scene would.
struct Spin : engine::Component {
  float angle = 0.0f;  // degrees
  void onUpdate() override { angle += 1.0f; }
};
struct Count : engine::Component {
  int frames = 0;
  void onUpdate() override { ++frames; }
};
struct Drift : engine::Component {
  float x = 0.0f;  // world units
  void onUpdate() override { x += 0.01f; }
};

void BM_FrameLoop(benchmark::State& state) {
  engine::MemorySettings settings;
  engine::Engine eng(engine::EngineServices{&settings});
  for (int i = 0; i < kObjects; ++i) {
    engine::GameObject& o = eng.CreateObject("Object");
    o.AddComponent<Spin>();
    o.AddComponent<Count>();
    o.AddComponent<Drift>();
  }
  const engine::InputFrame input{};
  constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
  eng.Frame(kFrameTime, input);  // the start handlers run here, outside the timing
  for (auto _ : state) eng.Frame(kFrameTime, input);
}
BENCHMARK(BM_FrameLoop)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
