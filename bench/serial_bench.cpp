// Encoding and decoding a dictionary shaped like the game's whole save, in both formats.
#include <benchmark/benchmark.h>

#include "engine/serial/Encoding.hpp"

namespace {

using namespace engine::serial;

// Fifteen fixed entries mixing integers, booleans, doubles, a string list and a nested record, so
// both formats have each of these kinds to handle and their byte counts can be compared directly.
Dictionary SaveShapedDictionary() {
  Dictionary d;
  d.Set("Orvel.Game.GamesStarted", 42);
  d.Set("Orvel.Game.GamesWon", 37);
  d.Set("Orvel.Game.GamesFailed", 5);
  d.Set("Orvel.Game.IsNewUser", false);
  d.Set("Orvel.Game.History",
        std::vector<std::string>{
            "OrvelGames.Systems.GameStates.Loading", "OrvelGames.Systems.GameStates.MainMenu",
            "OrvelGames.Systems.GameStates.Ready", "OrvelGames.Systems.GameStates.Playing",
            "OrvelGames.Systems.GameStates.Won", "OrvelGames.Systems.GameStates.Ready"});
  d.Set("Orvel.Level.CurrentLevelNumber", 38);
  d.Set("Orvel.Level.HighestLevelNumber", 38);
  d.Set("Orvel.Sound.IsSoundEnabled", true);
  d.Set("Orvel.Music.IsMusicEnabled", true);
  d.Set("Orvel.Vibration.IsVibrationEnabled", false);
  d.Set("Orvel.Score.Scores",
        Record{"SavedScores", {{"FinalScore", 1250.0}, {"BestScore", 4780.5}}});
  d.Set("Orvel.Currency.Coin", 15230.0);
  d.Set("Orvel.Currency.Gem", 12.0);
  d.Set("Orvel.Currency.Star", 97.5);
  d.Set("Orvel.Currency.Ticket", 0.0);
  return d;
}

// The dictionary is built before the loop, so only encoding is timed, including allocating and
// freeing the output vector on each pass. The size kept is that of the last pass; the input never
// changes.
void Encode(benchmark::State& state, Encoding encoding) {
  const Dictionary dictionary = SaveShapedDictionary();
  std::size_t size = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> bytes = engine::serial::Encode(dictionary, encoding);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

// Encodes once up front and times only decoding, together with destroying the decoded result at
// the end of each pass.
void Decode(benchmark::State& state, Encoding encoding) {
  const std::vector<std::uint8_t> bytes = engine::serial::Encode(SaveShapedDictionary(), encoding);
  for (auto _ : state) {
    DecodeResult decoded = engine::serial::Decode(bytes, encoding);
    if (!decoded) {
      state.SkipWithError(decoded.error.c_str());
      // SkipWithError doesn't leave a range-based loop by itself, and the dictionary below may be
      // read only after a successful decode.
      break;
    }
    benchmark::DoNotOptimize(decoded.dictionary->Size());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// BENCHMARK registers functions that take just a State, so these wrappers fix the format and give
// each case its own name in the report.
void BM_EncodeJson(benchmark::State& state) { Encode(state, Encoding::Json); }
void BM_DecodeJson(benchmark::State& state) { Decode(state, Encoding::Json); }
void BM_EncodeCbor(benchmark::State& state) { Encode(state, Encoding::Cbor); }
void BM_DecodeCbor(benchmark::State& state) { Decode(state, Encoding::Cbor); }

BENCHMARK(BM_EncodeJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeCbor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeCbor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
