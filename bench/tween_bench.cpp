// tween_bench: one fixed update pass over 250 running tweens (moves only, and a mix of every
// kind) with the cost of a 60 Hz frame's four passes, and the create-and-kill cost of a
// pooled tween; counts heap allocations.
//
// A frame's cost is given twice: by the clock (frame_us) and by the thread's own CPU time
// (frame_cpu_us). On a core shared with other busy processes the clock also counts the time
// the bench waited for the core, so there frame_cpu_us is the cost of the passes.
#include "bench/AllocationCounter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace {

using namespace engine;

constexpr int kTweens = 250;

// Microseconds of CPU time this thread has used.
double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}
const TweenDef kLooping{
    .duration = 1.0f, .ease = Ease::InOutSine, .loops = kInfiniteLoops, .loopType = LoopType::Yoyo};

// Every fifth tween of each kind in the mixed set.
void StartTween(int i, bool mixed, Transform& t, std::vector<float>& values) {
  if (!mixed) {
    Tweens::Move(t, {1, 2, 3}, kLooping);
    return;
  }
  switch (i % 5) {
    case 0:
      Tweens::Move(t, {1, 2, 3}, kLooping);
      break;
    case 1:
      Tweens::LocalRotate(t, {0, 0, 90}, kLooping);
      break;
    case 2: {
      float* v = &values[static_cast<std::size_t>(i)];
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLooping);
      break;
    }
    case 3:
      Tweens::ShakePosition(t, {.duration = 1.0f, .strength = Vector3(0.04f)})
          .SetLoops(kInfiniteLoops);
      break;
    default:
      Tweens::PunchScale(t, {.punch = Vector3(0.25f), .duration = 1.0f, .vibrato = 4})
          .SetLoops(kInfiniteLoops);
      break;
  }
}

void BM_FixedPass(benchmark::State& state) {
  const bool mixed = state.range(0) != 0;
  HeadlessPlatform platform;
  Engine engine(platform);
  Tweens::SetTweensCapacity(250, 100);
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = GameObject::Create("mover");
    StartTween(i, mixed, go->transform(), values);
  }
  TweenSystem& tweens = engine.Get<TweenSystem>();
  for (int i = 0; i < 8; ++i) tweens.FixedStep(Time::kFixedStep);
  const long long before = bench::allocations.load();
  long long passes = 0;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuMicros();
  for (auto _ : state) {
    tweens.FixedStep(Time::kFixedStep);
    ++passes;
  }
  const double cpuSpent = ThreadCpuMicros() - cpuStart;
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  state.counters["allocs_per_pass"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(passes);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(kTweens) * static_cast<double>(passes),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["active"] = Tweens::ActiveCount();
  // A 60 Hz frame runs four fixed steps (target: 25 us for 250 tweens).
  state.counters["frame_us"] = 4.0 * spent.count() / static_cast<double>(passes);
  state.counters["frame_cpu_us"] = 4.0 * cpuSpent / static_cast<double>(passes);
}
BENCHMARK(BM_FixedPass)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A tween created, run for one pass and killed, as a game does all the time.
void BM_CreateRunKill(benchmark::State& state) {
  HeadlessPlatform platform;
  Engine engine(platform);
  Tweens::SetTweensCapacity(250, 100);
  GameObject* go = GameObject::Create("mover");
  TweenSystem& tweens = engine.Get<TweenSystem>();
  for (int i = 0; i < 4; ++i) {
    Tweens::Move(go->transform(), {1, 0, 0}, 0.5f);
    tweens.FixedStep(Time::kFixedStep);
    Tweens::Kill(go->transform());
  }
  const long long before = bench::allocations.load();
  long long rounds = 0;
  for (auto _ : state) {
    Tween t = Tweens::Move(go->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::OutBack);
    tweens.FixedStep(Time::kFixedStep);
    t.Kill();
    ++rounds;
  }
  state.counters["allocs_per_tween"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(rounds);
}
BENCHMARK(BM_CreateRunKill);

}  // namespace

BENCHMARK_MAIN();
