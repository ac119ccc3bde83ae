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
#include "game/assist/PuzzleAssistant.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

// Level 012 played with its solution, with a hint asked (in the counted frame) half way, then
// left standing for two periodic saves (182 s of frames). Counts the frame thread's allocations
// after the run's first second: in all frames, in the frames after the run (the two saves),
// and in the frame the hint is asked with the frames until it shows.
void BM_PeriodicSaveAndHintAllocations(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Screen::SetSize(1080, 1920);
  constexpr double FPS = 60.0;
  long long frames = 0, all = 0, allocating = 0, inSaves = 0, inHint = 0, hintFrames = 0;
  std::string data = (std::filesystem::temp_directory_path() / "lotfill-bench-XXXXXX").string();
  if (::mkdtemp(data.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  engine::Application::SetPersistentDataPath(data);
  engine::Prefs::Reload();
  for (auto _ : state) {
    const std::filesystem::path file = content::LevelList::ShippedPath().parent_path() / "012.json";
    const content::LevelFile level = content::LevelFile::Read(file);
    const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
    engine::HeadlessPlatform platform(1.0 / FPS);
    engine::Engine engine(platform);
    engine::Tweens::SetTweensCapacity(250, 100);
    std::int64_t first = -1;
    bool askHint = false, hintWaited = false;
    const auto step = [&] {
      const long long before = engine::Allocations::threadCount();
      const bool counted = first >= 0 && engine::Time::frameCount() + 1 - first >= static_cast<std::int64_t>(FPS);
      if (counted) bench::AllocationSites::Resume();
      auto* assistant = engine::FindObjectOfType<OrvelGames::Assist::PuzzleAssistant>();
      const bool asking = askHint && assistant != nullptr && !BoardBusy();
      if (asking) {
        askHint = false;
        hintWaited = true;
        assistant->ShowHint();
      }
      engine.Step(platform.NextFrameDelta());
      bench::AllocationSites::Pause();
      const long long made = engine::Allocations::threadCount() - before;
      if (first < 0) first = engine::Time::frameCount();
      if (!counted) return;
      ++frames;
      all += made;
      allocating += made > 0;
      if (hintWaited) {
        inHint += made;
        ++hintFrames;
        hintWaited = assistant != nullptr && !assistant->currentHint() && hintFrames < static_cast<long long>(FPS);
      }
    };
    content::PlayLevel(level, replay, step, 200000, [&](std::size_t swipe) {
      if (swipe + 1 == replay.swipes.size() / 2) askHint = true;
    });
    const long long beforeSaves = engine::Allocations::threadCount();
    for (int i = 0; i < static_cast<int>(FPS * (2 * OrvelGames::Systems::SaveSystem::HIBRIT_SAVE_DURATION + 2)); ++i) {
      step();
    }
    inSaves = engine::Allocations::threadCount() - beforeSaves;
  }
  bench::AllocationSites::Print();
  std::filesystem::remove_all(data);
  engine::Application::SetPersistentDataPath({});
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocations"] = static_cast<double>(all);
  state.counters["allocating_frames"] = static_cast<double>(allocating);
  state.counters["after_the_run_with_the_saves"] = static_cast<double>(inSaves);
  state.counters["hint_frames"] = static_cast<double>(hintFrames);
  state.counters["in_hint_frames"] = static_cast<double>(inHint);
}
BENCHMARK(BM_PeriodicSaveAndHintAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
