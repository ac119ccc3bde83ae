// level_allocations_bench: heap allocations per frame over whole headless level runs (the
// shipped levels 002, 008 and 012 played with their solutions), after each run's first
// second. Target: 0 in every frame. Reports the total, the frames that allocated, the most
// in one frame, and the same for calm frames (no vehicle moving in the frame or the one
// before), so what the moves' start and end frames cost stands apart. Each count is also
// split by source: inside Bullet, in the rest of the physics module, everything else on the
// main thread (the game, the other engine modules) and worker threads (the solver), and
// Bullet's requests served by recycled blocks
// (which take nothing from the heap) are shown beside them. ALLOCATION_SITES=N prints where
// the allocations come from (bench/AllocationSites.hpp).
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
#include "engine/tween/Tweens.hpp"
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

// Allocations of a set of frames, split by source.
struct Tally {
  long long total = 0, mainThread = 0, bullet = 0, physics = 0, most = 0, allocating = 0, recycled = 0;

  void Add(long long all, long long onMainThread, long long inBullet, long long inPhysics, long long reused) {
    total += all;
    mainThread += onMainThread;
    bullet += inBullet;
    physics += inPhysics;
    recycled += reused;
    most = std::max(most, all);
    allocating += all > 0;
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "allocations"] = static_cast<double>(total);
    state.counters[prefix + "allocating_frames"] = static_cast<double>(allocating);
    state.counters[prefix + "most_in_a_frame"] = static_cast<double>(most);
    state.counters[prefix + "in_bullet"] = static_cast<double>(bullet);
    state.counters[prefix + "in_physics_module"] = static_cast<double>(physics - bullet);
    state.counters[prefix + "elsewhere"] = static_cast<double>(mainThread - physics);
    state.counters[prefix + "on_other_threads"] = static_cast<double>(total - mainThread);
    state.counters[prefix + "bullet_blocks_recycled"] = static_cast<double>(recycled);
  }
};

void BM_LevelRunAllocations(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Screen::SetSize(1080, 1920);
  long long frames = 0;
  Tally every, calm;
  for (auto _ : state) {
    for (const char* name : {"002.json", "008.json", "012.json"}) {
      const std::filesystem::path file = content::LevelList::ShippedPath().parent_path() / name;
      const content::LevelFile level = content::LevelFile::Read(file);
      const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
      engine::HeadlessPlatform platform(1.0 / 60.0);
      engine::Engine engine(platform);
      // The capacity the game's first scene gives the tweens, which a level run alone skips.
      engine::Tweens::SetTweensCapacity(250, 100);
      std::int64_t first = -1;
      bool wasBusy = true;
      content::PlayLevel(level, replay, [&] {
        const long long allBefore = engine::Allocations::count();
        const long long mainBefore = engine::Allocations::threadCount();
        const long long bulletBefore = engine::Allocations::bulletCount();
        const long long physicsBefore = engine::Allocations::physicsCount();
        const long long reusedBefore = engine::Allocations::bulletReusedCount();
        if (first >= 0 && engine::Time::frameCount() + 1 - first >= 60) bench::AllocationSites::Resume();
        engine.Step(platform.NextFrameDelta());
        bench::AllocationSites::Pause();
        const long long all = engine::Allocations::count() - allBefore;
        const long long onMain = engine::Allocations::threadCount() - mainBefore;
        const long long inBullet = engine::Allocations::bulletCount() - bulletBefore;
        const long long inPhysics = engine::Allocations::physicsCount() - physicsBefore;
        const long long reused = engine::Allocations::bulletReusedCount() - reusedBefore;
        if (first < 0) first = engine::Time::frameCount();
        const bool busy = BoardBusy();
        const bool quiet = !busy && !wasBusy;
        wasBusy = busy;
        if (engine::Time::frameCount() - first < 60) return;
        ++frames;
        every.Add(all, onMain, inBullet, inPhysics, reused);
        if (quiet) calm.Add(all, onMain, inBullet, inPhysics, reused);
      });
    }
  }
  bench::AllocationSites::Print();
  state.counters["frames"] = static_cast<double>(frames);
  every.Report(state, "");
  calm.Report(state, "calm_");
}
BENCHMARK(BM_LevelRunAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
