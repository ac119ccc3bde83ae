// startup_bench: the windowed game started as a player starts it (540 x 960, a shipped
// level, the quality it chooses for the machine) until the first frame presented, which is
// the first drawn and shows the level with its queues, in milliseconds from launch, read
// from the game's own --perf-log. Warm: the driver's shader cache and the game's program
// cache filled by an earlier run (target 400 ms). Cold: both empty, a fresh cache directory
// for the driver and a fresh data directory (target 600 ms). Then the mixed starts: the
// driver's cache cold under a kept data directory (600 ms), the program binaries cleared under
// a warm driver cache (400 ms), and the driver's cache off (600 ms). Needs a display
// (xvfb-run works).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr int LEVEL_ITEMS = 20;  // mesh instances drawn once the board and its queues are there

// Milliseconds from launch to the end of the first frame drawing at least LEVEL_ITEMS
// items, or none when the game did not run or never showed the level.
std::optional<double> FirstLevelFrame(const std::filesystem::path& directory, const std::filesystem::path& cache,
                                      const std::filesystem::path& data, bool cacheOff) {
  const std::filesystem::path log = directory / "perf.log";
  std::ostringstream command;
  if (cacheOff) command << "MESA_SHADER_CACHE_DISABLE=true ";
  command << "MESA_SHADER_CACHE_DIR=" << cache << " SDL_AUDIODRIVER=dummy " << LOTFILL_EXECUTABLE
          << " --level " << LOTFILL_SOURCE_DIR << "/content/levels/008.json --frames 12 --data-dir " << data
          << " --perf-log " << log << " > " << (directory / "out.txt") << " 2>&1";
  if (std::system(command.str().c_str()) != 0) return std::nullopt;
  std::ifstream in(log);
  std::string header;
  std::getline(in, header);
  long long frame = 0, drawCalls = 0, triangles = 0, items = 0, allocations = 0;
  double end = 0, total = 0, simulation = 0, render = 0, present = 0;
  while (in >> frame >> end >> total >> simulation >> render >> present >> drawCalls >> triangles >> items >>
         allocations) {
    if (items >= LEVEL_ITEMS) return end;
  }
  return std::nullopt;
}

enum class Start { Warm, Cold, DriverCacheCold, ProgramsCleared, DriverCacheOff };

void BM_StartupToTheLevel(benchmark::State& state) {
  const auto start = static_cast<Start>(state.range(0));
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("lotfill-startup-" + std::to_string(::getpid()));
  const std::filesystem::path cache = directory / "shader-cache";
  const std::filesystem::path data = directory / "data";
  const bool cacheOff = start == Start::DriverCacheOff;
  std::filesystem::create_directories(directory);
  if (start != Start::Cold) FirstLevelFrame(directory, cache, data, cacheOff);  // fills what is kept
  for (auto _ : state) {
    if (start == Start::Cold || start == Start::DriverCacheCold) std::filesystem::remove_all(cache);
    if (start == Start::Cold) std::filesystem::remove_all(data);
    if (start == Start::ProgramsCleared)
      for (const auto& entry : std::filesystem::directory_iterator(data / "ProgramCache"))
        if (entry.path().extension() == ".bin") std::filesystem::remove(entry.path());
    const std::optional<double> ms = FirstLevelFrame(directory, cache, data, cacheOff);
    if (!ms) {
      state.SkipWithError("the game did not show the level (see its output in the temporary directory)");
      break;
    }
    state.SetIterationTime(*ms / 1000.0);
  }
  constexpr const char* labels[] = {
      "warm caches (target 400 ms)",
      "cold shader and program caches (target 600 ms)",
      "cold shader cache, program cache kept (target 600 ms)",
      "warm shader cache, program binaries cleared (target 400 ms)",
      "shader cache off (target 600 ms)",
  };
  state.SetLabel(labels[state.range(0)]);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_StartupToTheLevel)
    ->ArgName("start")
    ->DenseRange(0, 4)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("startup_bench: skipped, no display (run it under xvfb-run)\n");
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
