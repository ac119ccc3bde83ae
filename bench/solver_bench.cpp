// The solver and the board model: a solution of the largest shipped level and of a generated
// 16 x 16 board (fast search), the stuck verdict of mid-level boards (fillable ones, which
// end at the first fill found, and stuck ones, proven), and one swipe on the model.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelGenerator.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"

#include "game/solver/Solver.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <random>

namespace {

using OrvelGames::Solver::BoardModel;
using OrvelGames::Solver::BoardState;
using OrvelGames::Solver::Search;
using OrvelGames::Solver::Solve;
using OrvelGames::Solver::Verdict;

// The shipped level with the most cells.
const content::LevelFile& LargestShipped() {
  static const content::LevelFile largest = [] {
    content::LevelFile best;
    for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) {
      content::LevelFile level = content::LevelFile::Read(file);
      if (level.width * level.height > best.width * best.height) best = level;
    }
    return best;
  }();
  return largest;
}

const std::optional<content::GeneratedLevel>& Generated16() {
  static const auto level = content::GenerateLevel(
      {.width = 16, .height = 16, .seed = 1616, .minSwipes = 1, .obstacles = 0.0, .barricades = 0.0, .attempts = 100000},
      "bench16");
  return level;
}

void Report(benchmark::State& state, const content::LevelFile& level, const OrvelGames::Solver::SolveResult& result) {
  state.counters["cells"] = level.width * level.height;
  state.counters["swipes"] = static_cast<double>(result.swipes.size());
  state.counters["states"] = static_cast<double>(result.states);
  state.counters["solved"] = result.verdict == Verdict::Solved ? 1 : 0;
}

void BM_SolveLargestShipped(benchmark::State& state) {
  const content::LevelFile& level = LargestShipped();
  const BoardModel model = content::ModelOf(level);
  OrvelGames::Solver::SolveResult result;
  for (auto _ : state) {
    result = Solve(model, model.Initial(), Search::Fast);
    benchmark::DoNotOptimize(result.swipes.data());
  }
  state.SetLabel(level.id + " " + std::to_string(level.width) + "x" + std::to_string(level.height));
  Report(state, level, result);
}
BENCHMARK(BM_SolveLargestShipped)->Unit(benchmark::kMillisecond);

void BM_SolveGenerated16x16(benchmark::State& state) {
  const auto& generated = Generated16();
  if (!generated) {
    state.SkipWithError("no 16 x 16 level could be generated");
    return;
  }
  const BoardModel model = content::ModelOf(generated->level);
  OrvelGames::Solver::SolveResult result;
  for (auto _ : state) {
    result = Solve(model, model.Initial(), Search::Fast);
    benchmark::DoNotOptimize(result.swipes.data());
  }
  Report(state, generated->level, result);
}
BENCHMARK(BM_SolveGenerated16x16)->Unit(benchmark::kMillisecond);

// The stuck search on the board halfway through a shipped solution, as the game runs it
// after a stop (it ends as soon as it finds a fill).
void BM_StuckVerdictMidLevel(benchmark::State& state) {
  const auto files = content::LevelList::Read(content::LevelList::ShippedPath());
  const auto& file = files[static_cast<std::size_t>(state.range(0))];
  const content::LevelFile level = content::LevelFile::Read(file);
  const BoardModel model = content::ModelOf(level);
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  BoardState board = model.Initial();
  for (std::size_t i = 0; i < replay.size() / 2; ++i) model.Apply(board, replay[i]);
  OrvelGames::Solver::SolveResult result;
  for (auto _ : state) {
    result = Solve(model, board, Search::Fast, {.maxStates = 300'000});
    benchmark::DoNotOptimize(result.verdict);
  }
  state.SetLabel(level.id);
  Report(state, level, result);
}
BENCHMARK(BM_StuckVerdictMidLevel)->Arg(19)->Arg(29)->Arg(39)->Arg(49)->Arg(59)->Unit(benchmark::kMicrosecond);

// Boards with no fill left, as a player gets them: seeded random swipes on shipped levels
// until the search proves a board stuck; the proof on that board is timed.
void BM_StuckVerdictProof(benchmark::State& state) {
  const auto files = content::LevelList::Read(content::LevelList::ShippedPath());
  const content::LevelFile level = content::LevelFile::Read(files[static_cast<std::size_t>(state.range(0))]);
  const BoardModel model = content::ModelOf(level);
  std::mt19937 random(static_cast<std::uint32_t>(state.range(0)));
  std::vector<std::pair<OrvelGames::Solver::Swipe, BoardState>> moves;
  std::optional<BoardState> stuck;
  for (int game = 0; game < 200 && !stuck; ++game) {
    BoardState board = model.Initial();
    for (int swipe = 0; swipe < 60 && !stuck; ++swipe) {
      model.Successors(board, moves);
      if (moves.empty()) break;
      board = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)].second;
      if (Solve(model, board, Search::Fast, {.maxStates = 300'000}).verdict == Verdict::Unsolvable) stuck = board;
    }
  }
  if (!stuck) {
    state.SkipWithError("random play found no stuck board");
    return;
  }
  OrvelGames::Solver::SolveResult result;
  for (auto _ : state) {
    result = Solve(model, *stuck, Search::Fast, {.maxStates = 300'000});
    benchmark::DoNotOptimize(result.verdict);
  }
  state.SetLabel(level.id);
  Report(state, level, result);
  state.counters["proved"] = result.verdict == Verdict::Unsolvable ? 1 : 0;
}
BENCHMARK(BM_StuckVerdictProof)->Arg(9)->Arg(23)->Arg(33)->Unit(benchmark::kMicrosecond);

// One swipe on the model: a random one of the swipes that move something, on the largest level.
void BM_ModelSwipe(benchmark::State& state) {
  const BoardModel model = content::ModelOf(LargestShipped());
  std::mt19937 random(7);
  std::vector<std::pair<OrvelGames::Solver::Swipe, BoardState>> moves;
  BoardState board = model.Initial();
  for (int i = 0; i < 40; ++i) {
    model.Successors(board, moves);
    if (moves.empty()) break;
    const auto& pick = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
    board = pick.second;
  }
  model.Successors(board, moves);
  std::size_t i = 0;
  for (auto _ : state) {
    BoardState next = board;
    benchmark::DoNotOptimize(model.Apply(next, moves[i++ % moves.size()].first));
  }
  state.counters["vehicles on board"] = static_cast<double>(board.vehicles.size());
}
BENCHMARK(BM_ModelSwipe);

}  // namespace

BENCHMARK_MAIN();
