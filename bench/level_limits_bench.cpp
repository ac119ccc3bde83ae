// The level file's limits: the largest level it allows (100 x 100 cells, 2,500 vehicles in
// queues of 25) loads and runs its first frame in bounded time, the longest queue costs in
// proportion to its length, and a file asking for far more (one queue of 10,000 vehicles,
// 30 KB) is refused without being built.
#include "content/levels/LevelFile.hpp"
#include "content/scenes/LevelRun.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using content::LevelFile;

std::string LevelText(int width, int height, int queueLength, int vehicleLength) {
  std::string text = R"({"id": "limits", "grid": [)";
  for (int row = 0; row < height; ++row) {
    text += (row > 0 ? ", \"" : "\"") + std::string(static_cast<std::size_t>(width), '.') + "\"";
  }
  text += R"(], "queues": [)";
  for (int column = 0; column < width; ++column) {
    text += column > 0 ? ", [" : "[";
    for (int v = 0; v < queueLength; ++v) text += (v > 0 ? ", " : "") + std::to_string(vehicleLength);
    text += "]";
  }
  return text + "]}";
}

// The level of each size is read from its file text, loaded, and its first frame run; one
// iteration is one whole load in a fresh engine.
void BM_LoadAndFirstFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int queueLength = static_cast<int>(state.range(2));
  const int vehicleLength = static_cast<int>(state.range(3));
  const std::string text = LevelText(width, height, queueLength, vehicleLength);
  engine::Log::SetConsoleOutput(false);
  engine::Screen::SetSize(1080, 1920);
  double load = 0.0;
  double firstFrame = 0.0;
  double teardown = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto platform = std::make_unique<engine::HeadlessPlatform>(1.0 / 60.0);
    auto engine = std::make_unique<engine::Engine>(*platform);
    const auto step = [&] { engine->Step(platform->NextFrameDelta()); };
    content::StartLevel(LevelFile::Parse(text, "limits.json"), step);
    const auto t1 = std::chrono::steady_clock::now();
    step();
    const auto t2 = std::chrono::steady_clock::now();
    engine.reset();
    teardown = std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count();
    load = std::chrono::duration<double>(t1 - t0).count();
    firstFrame = std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["vehicles"] = width * queueLength;
  state.counters["load_ms"] = load * 1e3;
  state.counters["first_frame_ms"] = firstFrame * 1e3;
  state.counters["teardown_ms"] = teardown * 1e3;
}
BENCHMARK(BM_LoadAndFirstFrame)
    ->Args({12, 12, 4, 4})
    ->Args({40, 40, 10, 4})
    // One queue: the cost of a queue grows with its length only.
    ->Args({1, LevelFile::MAX_SIDE, LevelFile::MAX_QUEUE_LENGTH / 4, 1})
    ->Args({1, LevelFile::MAX_SIDE, LevelFile::MAX_QUEUE_LENGTH / 2, 1})
    ->Args({1, LevelFile::MAX_SIDE, LevelFile::MAX_QUEUE_LENGTH, 1})
    ->Args({LevelFile::MAX_SIDE, LevelFile::MAX_SIDE, LevelFile::MAX_VEHICLES / LevelFile::MAX_SIDE, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_RefuseTenThousandVehicleQueue(benchmark::State& state) {
  std::string text = R"({"id": "1", "grid": ["."], "queues": [[1)";
  for (int i = 1; i < 10'000; ++i) text += ", 1";
  text += "]]}";
  for (auto _ : state) {
    try {
      LevelFile::Parse(text, "long.json");
      state.SkipWithError("the file was accepted");
    } catch (const content::LevelFileError&) {
    }
  }
  state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_RefuseTenThousandVehicleQueue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
