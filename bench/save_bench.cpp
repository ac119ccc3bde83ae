// save_bench: the game's whole save dictionary encoded and decoded in each format (target
// at most 100 us), and the periodic save: the main thread's part (target at most 100 us)
// and the whole save until its files and their fsyncs are done. The data directory is a
// temporary one on the local disk.
#include "bench/AllocationCounter.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stack>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/serial/Encoding.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"

#include "engine/core/FileWriter.hpp"
#include "game/persistence/Scores.hpp"
#include "game/persistence/StackCodec.hpp"

namespace {

using OrvelGames::Systems::SaveSystem;

// Every key the game writes, with its value type.
void FillGameData(SaveSystem& save) {
  save.Set<std::int32_t>("Orvel.Game.GamesStarted", 412);
  save.Set<std::int32_t>("Orvel.Game.GamesWon", 380);
  save.Set<std::int32_t>("Orvel.Game.GamesFailed", 32);
  save.Set("Orvel.Game.IsNewUser", false);
  std::stack<std::string> history;
  history.push("OrvelGames.Systems.GameStates.GamePlayingState");
  save.Set("Orvel.Game.History", history);
  save.Set<std::int32_t>("Orvel.Level.CurrentLevelNumber", 381);
  save.Set<std::int32_t>("Orvel.Level.HighestLevelNumber", 381);
  save.Set("Orvel.Sound.IsSoundEnabled", true);
  save.Set("Orvel.Music.IsMusicEnabled", true);
  save.Set("Orvel.Vibration.IsVibrationEnabled", false);
  save.Set("Orvel.Score.Scores", OrvelGames::Systems::Scores::SavedScores{1250.0, 4800.0});
  save.Set("Orvel.Currency.Gold", 12345.5);
}

engine::serial::Dictionary GameDictionary() {
  engine::serial::Dictionary d;
  d.Set("Orvel.Game.GamesStarted", engine::serial::Value(std::int32_t{412}));
  d.Set("Orvel.Game.GamesWon", engine::serial::Value(std::int32_t{380}));
  d.Set("Orvel.Game.GamesFailed", engine::serial::Value(std::int32_t{32}));
  d.Set("Orvel.Game.IsNewUser", engine::serial::Value(false));
  std::stack<std::string> history;
  history.push("OrvelGames.Systems.GameStates.GamePlayingState");
  d.Set("Orvel.Game.History", history);
  d.Set("Orvel.Level.CurrentLevelNumber", engine::serial::Value(std::int32_t{381}));
  d.Set("Orvel.Level.HighestLevelNumber", engine::serial::Value(std::int32_t{381}));
  d.Set("Orvel.Sound.IsSoundEnabled", engine::serial::Value(true));
  d.Set("Orvel.Music.IsMusicEnabled", engine::serial::Value(true));
  d.Set("Orvel.Vibration.IsVibrationEnabled", engine::serial::Value(false));
  d.Set("Orvel.Score.Scores", OrvelGames::Systems::Scores::SavedScores{1250.0, 4800.0});
  d.Set("Orvel.Currency.Gold", engine::serial::Value(12345.5));
  return d;
}

void BM_EncodeAndDecodeGameData(benchmark::State& state) {
  const auto encoding = static_cast<engine::serial::Encoding>(state.range(0));
  const engine::serial::Dictionary data = GameDictionary();
  std::size_t bytes = 0;
  const long long before = bench::allocations.load();
  for (auto _ : state) {
    const std::vector<std::uint8_t> encoded = engine::serial::Encode(data, encoding);
    engine::serial::DecodeResult decoded = engine::serial::Decode(encoded, encoding);
    if (!decoded || decoded.dictionary->Size() != data.Size()) {
      state.SkipWithError(decoded.error.c_str());
      break;
    }
    bytes = encoded.size();
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["allocs_per_round_trip"] = benchmark::Counter(
      static_cast<double>(bench::allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(encoding == engine::serial::Encoding::Json ? "JSON" : "CBOR");
}
BENCHMARK(BM_EncodeAndDecodeGameData)
    ->Arg(static_cast<int>(engine::serial::Encoding::Json))
    ->Arg(static_cast<int>(engine::serial::Encoding::Cbor))
    ->Unit(benchmark::kMicrosecond);

// The periodic save: SaveAll, Write and the preferences. range(0) 0: what the main thread
// spends (the files and their fsyncs are on the writer's worker; it is waited for outside
// the timing); 1: until everything is on disk, as going to the background waits.
void BM_PeriodicSave(benchmark::State& state) {
  const bool untilOnDisk = state.range(0) != 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  engine::Application::SetPersistentDataPath(pattern);
  engine::Log::SetConsoleOutput(false);
  engine::Prefs::Reload();
  {
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform);
    SaveSystem* save = OrvelGames::Systems::Orvel::GetSystem<SaveSystem>();
    FillGameData(*save);
    engine::FileWriter& writer = *engine::FileWriter::Current();
    long long made = 0;
    for (auto _ : state) {
      const long long before = engine::Allocations::threadCount();
      save->SaveAll();
      save->Write();
      if (untilOnDisk) {
        engine::Prefs::Save();
        made += engine::Allocations::threadCount() - before;
      } else {
        engine::Prefs::SaveInBackground();
        made += engine::Allocations::threadCount() - before;
        state.PauseTiming();
        writer.Wait();
        state.ResumeTiming();
      }
    }
    // Main-thread allocations per save (target 0): the worker's are not the frame's.
    state.counters["main_thread_allocs_per_save"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
  }
  state.SetLabel(untilOnDisk ? "until on disk (4 fsyncs)" : "main thread (target <= 100 us)");
  std::filesystem::remove_all(pattern);
  engine::Application::SetPersistentDataPath({});
}
BENCHMARK(BM_PeriodicSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
