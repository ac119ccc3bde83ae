// Frame cost of play: one vehicle drives up and down a column, forward and backing up, on a
// generated board with a queue of four vehicles under every column. Reported per board
// size: the median cost of a frame while the vehicle drives (target 12 us on 10 x 12), the
// heap allocations of those frames, the cost per live object (which should stay flat as
// boards grow), and, over every frame with those where moves start and end, the 99th
// percentile against that median (target 2x), the median start and end frames and the median
// frame of the middle third of each move against it, and the start and end frames' allocations.
// ALLOCATION_SITES=N prints where the frames' allocations come from.
#include "bench/AllocationCounter.hpp"
#include "bench/AllocationSites.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/scenes/LevelRun.hpp"

#include "game/board/VehicleInput.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SmallBlocks.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using OrvelGames::Input::Direction;

content::LevelFile Board(int width, int height) {
  content::LevelFile level;
  level.id = "bench";
  level.width = width;
  level.height = height;
  level.grid.assign(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
  level.queues.assign(static_cast<std::size_t>(width), {4, 3, 2, 1});
  return level;
}

void Send(OrvelGames::Vehicle::VehicleBase& vehicle, Direction direction) {
  OrvelGames::EventExtensions::Send(OrvelGames::Input::Events::VehicleReceivedInputEvent::Create(
      &vehicle, engine::SmallBlocks::MakeShared<OrvelGames::Input::VehicleInput>(direction)));
}

struct FrameRecord {
  double seconds;
  long long allocations;
  bool moved;  // the body advanced along its curve during the frame
  bool started;  // a move was handed to the vehicle before the frame
};

void BM_DrivingFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  engine::Log::SetConsoleOutput(false);
  engine::Screen::SetSize(1080, 1920);
  engine::HeadlessPlatform platform(1.0 / 60.0);
  engine::Engine engine(platform);
  const auto step = [&] { engine.Step(platform.NextFrameDelta()); };
  content::StartLevel(Board(width, height), step);

  OrvelGames::Vehicle::BlockVehicle* driver = nullptr;
  for (auto* spawner : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>()) {
    if (spawner->Column == 0) driver = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(spawner->SpawnedVehicles().front());
  }
  // The first drive takes the vehicle out of its queue; from then on it shuttles.
  Send(*driver, Direction::Up);
  while (driver->isExecuting() || driver->HeadCoordinates->Y < 0) step();
  for (int i = 0; i < 60; ++i) step();

  std::vector<FrameRecord> frames;
  frames.reserve(1 << 20);
  bool up = false;
  for (auto _ : state) {
    // A swipe arrives between frames; its resolution counts towards the frame it starts.
    const long long before = engine::Allocations::threadCount();
    bench::AllocationSites::Resume();
    bool started = false;
    const auto t0 = std::chrono::steady_clock::now();
    if (!driver->isExecuting()) {
      Send(*driver, up ? Direction::Up : Direction::Down);
      up = !up;
      started = true;
    }
    const double progress = driver->Progress;
    step();
    const auto t1 = std::chrono::steady_clock::now();
    bench::AllocationSites::Pause();
    if (frames.size() < frames.capacity()) {
      frames.push_back({std::chrono::duration<double>(t1 - t0).count(),
                        engine::Allocations::threadCount() - before,
                        driver->Progress != progress, started});
    }
  }

  // Driving frames: the body moved in this frame and goes on moving in the next one of the
  // same move (no move began in either: a move's first and last frames are left out).
  std::vector<double> driving;
  long long drivingAllocations = 0;
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    if (!frames[i].moved || !frames[i + 1].moved || frames[i].started || frames[i + 1].started) continue;
    driving.push_back(frames[i].seconds);
    drivingAllocations += frames[i].allocations;
  }
  bench::AllocationSites::Print();
  std::sort(driving.begin(), driving.end());
  const double median = driving.empty() ? 0.0 : driving[driving.size() / 2];
  // Every frame, the ones where moves start and end included: the 99th percentile against
  // the driving median (target at most 2x), and what the start and end frames allocate.
  std::vector<double> all, starts, ends;
  long long edgeAllocations = 0, edgeFrames = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    all.push_back(frames[i].seconds);
    const bool ending = i + 1 < frames.size() && frames[i + 1].started;
    if (frames[i].started) starts.push_back(frames[i].seconds);
    if (ending) ends.push_back(frames[i].seconds);
    if (!frames[i].started && !ending) continue;
    ++edgeFrames;
    edgeAllocations += frames[i].allocations;
  }
  std::sort(all.begin(), all.end());
  const double p99 = all.empty() ? 0.0 : all[all.size() * 99 / 100];
  state.counters["p99_all_us"] = p99 * 1e6;
  state.counters["p99_over_median"] = median > 0.0 ? p99 / median : 0.0;
  // Where the 99th percentile comes from: the typical start and end frame against the median.
  const auto middle = [](std::vector<double>& values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
  };
  // The driving frames of each move's middle third, where the vehicle goes fastest.
  std::vector<double> mids;
  std::size_t moveStart = frames.size();
  for (std::size_t i = 0; i <= frames.size(); ++i) {
    if (i < frames.size() && !frames[i].started) continue;
    if (moveStart < i) {
      std::size_t length = i - moveStart;
      while (length > 0 && !frames[moveStart + length - 1].moved) --length;  // the wait after it
      for (std::size_t k = moveStart + length / 3; k < moveStart + 2 * length / 3 && k + 1 < frames.size(); ++k) {
        if (frames[k].moved && frames[k + 1].moved && !frames[k + 1].started) mids.push_back(frames[k].seconds);
      }
    }
    moveStart = i;
  }
  state.counters["mid_over_median"] = median > 0.0 ? middle(mids) / median : 0.0;
  state.counters["start_over_median"] = median > 0.0 ? middle(starts) / median : 0.0;
  state.counters["end_over_median"] = median > 0.0 ? middle(ends) / median : 0.0;
  state.counters["allocs_per_start_or_end_frame"] =
      edgeFrames == 0 ? 0.0 : static_cast<double>(edgeAllocations) / static_cast<double>(edgeFrames);
  const double objects = static_cast<double>(engine.AllObjects().size());
  state.counters["median_driving_us"] = median * 1e6;
  state.counters["driving_frames"] = static_cast<double>(driving.size());
  state.counters["allocs_per_driving_frame"] =
      driving.empty() ? 0.0 : static_cast<double>(drivingAllocations) / static_cast<double>(driving.size());
  state.counters["objects"] = objects;
  state.counters["median_ns_per_object"] = median * 1e9 / objects;
}
BENCHMARK(BM_DrivingFrame)
    ->Args({10, 12})
    ->Args({20, 20})
    ->Args({40, 40})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
