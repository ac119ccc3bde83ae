// Peak memory of a headless level run: the largest shipped level played to its win with its
// solution, in a process of its own. Reported as the process's peak resident set.
#include "bench/LargestLevel.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

namespace {

void BM_HeadlessLevelRun(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Screen::SetSize(1080, 1920);
  const std::filesystem::path largest = bench::LargestShippedLevel();
  const content::LevelFile level = content::LevelFile::Read(largest);
  const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(largest));
  bool won = false;
  for (auto _ : state) {
    engine::HeadlessPlatform platform(1.0 / 60.0);
    engine::Engine engine(platform);
    won = content::PlayLevel(level, replay, [&] { engine.Step(platform.NextFrameDelta()); }).won;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["won"] = won ? 1.0 : 0.0;
  state.SetLabel("level " + level.id);
}
BENCHMARK(BM_HeadlessLevelRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
