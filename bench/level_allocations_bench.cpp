// level_allocations_bench: heap allocations per frame over whole headless level runs (the
// shipped levels 002, 008 and 012 played with their solutions), after each run's first
// second. Target: 0 in every frame. Reports the total, the frames that allocated, the most
// in one frame, and the same for calm frames (no vehicle moving in the frame or the one
// before), so what the moves' start and end frames cost stands apart. ALLOCATION_SITES=N
// prints where they come from (bench/AllocationSites.hpp). The stuck search's worker thread
// allocates off the frame: its count is reported apart.
#include "bench/AllocationCounter.hpp"
#include "bench/AllocationSites.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

bool BoardBusy() {
  bool busy = false;
  engine::ForEachObjectOfType<OrvelGames::Vehicle::VehicleBase>(
      [&busy](OrvelGames::Vehicle::VehicleBase& vehicle) { busy = busy || vehicle.isExecuting(); });
  if (auto* resolver = engine::FindObjectOfType<OrvelGames::Input::VehicleInputResolver>())
    busy = busy || resolver->IsAnyVehicleMoving() || resolver->UnprocessedInputCount() > 0;
  return busy;
}

void BM_LevelRunAllocations(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Screen::SetSize(1080, 1920);
  const long long workerBefore = engine::Allocations::offFrameCount();
  long long total = 0, calmTotal = 0, most = 0, calmMost = 0, frames = 0, allocating = 0, calmAllocating = 0;
  for (auto _ : state) {
    for (const char* name : {"002.json", "008.json", "012.json"}) {
      const std::filesystem::path file = content::LevelList::ShippedPath().parent_path() / name;
      const content::LevelFile level = content::LevelFile::Read(file);
      const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
      engine::HeadlessPlatform platform(1.0 / 60.0);
      engine::Engine engine(platform);
      std::int64_t first = -1;
      bool wasBusy = true;
      content::PlayLevel(level, replay, [&] {
        if (first >= 0 && engine::Time::frameCount() + 1 - first >= 60) bench::AllocationSites::Resume();
        engine.Step(platform.NextFrameDelta());
        bench::AllocationSites::Pause();
        if (first < 0) first = engine::Time::frameCount();
        const bool busy = BoardBusy();
        const bool calm = !busy && !wasBusy;
        wasBusy = busy;
        if (engine::Time::frameCount() - first < 60) return;
        const long long n = engine.lastFrameTimings().allocations;
        ++frames;
        total += n;
        most = std::max(most, n);
        allocating += n > 0;
        if (calm) {
          calmTotal += n;
          calmMost = std::max(calmMost, n);
          calmAllocating += n > 0;
        }
      });
    }
  }
  bench::AllocationSites::Print();
  state.counters["worker_allocations"] = static_cast<double>(engine::Allocations::offFrameCount() - workerBefore);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocations"] = static_cast<double>(total);
  state.counters["allocating_frames"] = static_cast<double>(allocating);
  state.counters["most_in_a_frame"] = static_cast<double>(most);
  state.counters["calm_allocations"] = static_cast<double>(calmTotal);
  state.counters["calm_allocating_frames"] = static_cast<double>(calmAllocating);
  state.counters["calm_most_in_a_frame"] = static_cast<double>(calmMost);
}
BENCHMARK(BM_LevelRunAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
