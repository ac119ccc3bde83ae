// startup_bench: the windowed game started as a player starts it (540 x 960, a shipped
// level, the quality it chooses for the machine) until the first frame presented, which is
// the first drawn and shows the level with its queues, in milliseconds from launch, read
// from the game's own --perf-log. Warm: the driver's shader cache and the game's program
// cache filled by an earlier run (target 400 ms). Cold: both empty, a fresh cache directory
// for the driver and a fresh data directory (target 600 ms). Needs a display (xvfb-run works).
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
                                      const std::filesystem::path& data) {
  const std::filesystem::path log = directory / "perf.log";
  std::ostringstream command;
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

void BM_StartupToTheLevel(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("lotfill-startup-" + std::to_string(::getpid()));
  const std::filesystem::path cache = directory / "shader-cache";
  const std::filesystem::path data = directory / "data";
  std::filesystem::create_directories(directory);
  if (!cold) FirstLevelFrame(directory, cache, data);  // fills both caches
  for (auto _ : state) {
    if (cold) {
      std::filesystem::remove_all(cache);
      std::filesystem::remove_all(data);
    }
    const std::optional<double> ms = FirstLevelFrame(directory, cache, data);
    if (!ms) {
      state.SkipWithError("the game did not show the level (see its output in the temporary directory)");
      break;
    }
    state.SetIterationTime(*ms / 1000.0);
  }
  state.SetLabel(cold ? "cold shader and program caches (target 600 ms)" : "warm caches (target 400 ms)");
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_StartupToTheLevel)->ArgName("cold")->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
