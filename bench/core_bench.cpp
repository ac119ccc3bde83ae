// Frame cost of the object model: one frame with 10,000 idle components in 100 objects,
// and the heap allocations of a steady frame (expected: zero).
#include "bench/AllocationCounter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

namespace {

struct Idle : engine::Component {
  int frames = 0;
  void Update() override { ++frames; }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  const int objects = 100;
  // Integer division: 10000 / 100 gives 100 components per object. An argument that isn't a
  // multiple of 100 creates fewer components than ns_per_component divides by.
  const int perObject = static_cast<int>(state.range(0)) / objects;
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  for (int i = 0; i < objects; ++i) {
    auto* go = engine::GameObject::Create("object");
    for (int j = 0; j < perObject; ++j) go->AddComponent<Idle>();
  }
  // These frames run before the baseline is read, so whatever they allocate stays out of
  // allocs_per_frame.
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  const long long before = bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step(1.0 / 60.0);
    ++frames;
  }
  const long long allocated = bench::allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
  // A rate divides the count by the elapsed seconds and kInvert flips it into seconds per
  // component update: 10,000 components over 1,000 frames in 0.05 s give 5 ns.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(frames),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
