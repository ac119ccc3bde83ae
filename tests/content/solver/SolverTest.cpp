// The solver on small levels with known answers: minimal swipes, or a proof that none exist.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelModel.hpp"

#include "game/solver/Solver.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using OrvelGames::Solver::BoardModel;
using OrvelGames::Solver::Search;
using OrvelGames::Solver::Solve;
using OrvelGames::Solver::Verdict;

// Checks the solver against tiny boards written as text. Level turns rows and queues into a level
// parsed from memory, and ModelOf makes the board model from it. One table gives the fewest swipes
// or says that none will do, and solutions found are replayed on the model; the other gives boards
// that must be refused with next to no search.
content::LevelFile Level(const std::vector<std::string>& rows, const std::string& queues) {
  std::string grid;
  // The first row gets no comma before it: two rows of two dots become "..", "..".
  for (const auto& row : rows) grid += (grid.empty() ? "\"" : ", \"") + row + "\"";
  // Doubled braces come out as single ones. The queues are pasted in unchanged, so they must
  // already be valid JSON.
  return content::LevelFile::Parse(fmt::format(R"({{"id": "t", "grid": [{}], "queues": {}}})", grid, queues),
                                   "table level");
}

// The queues hold one inner list per column, with the lengths of its vehicles.
struct Known {
  const char* name;
  std::vector<std::string> rows;
  const char* queues;
  int minimal;  // -1: unsolvable
};

// Cell counts explain several rows. Two by two with 1 + 2 = 3 cells queued cannot be filled, yet
// the same queues suffice once an obstacle takes one cell. In the last row 3 + 3 + 2 + 1 = 9 cells
// fill the board, and its 7 swipes are four releases and three turns.
const Known kKnown[] = {
    {"one cell", {"."}, "[[1]]", 1},
    {"a column of three", {".", ".", "."}, "[[1, 1, 1]]", 3},
    {"a long vehicle fills its column", {".", ".", "."}, "[[3]]", 1},
    {"too few cells queued", {"..", ".."}, "[[1], [2]]", -1},
    {"a vehicle turns into the far row", {"..", ".."}, "[[2, 1], [1]]", 4},
    {"an obstacle closes a column", {"#.", ".."}, "[[1], [2]]", 2},
    {"a wall under the entrance", {"..", "v."}, "[[1], [1, 1, 1]]", -1},
    {"a turn too short for the body rewinds", {"..", ".."}, "[[3, 1], []]", -1},
    {"three turns out of one column", {"...", "...", "..."}, "[[3, 3, 2, 1], [], []]", 7},
};

class KnownAnswers : public ::testing::TestWithParam<Known> {};

TEST_P(KnownAnswers, MinimalSwipesOrUnsolvable) {
  const Known& known = GetParam();
  const BoardModel model = content::ModelOf(Level(known.rows, known.queues));
  const auto result = Solve(model, model.Initial());
  if (known.minimal < 0) {
    EXPECT_EQ(result.verdict, Verdict::Unsolvable);
    return;
  }
  ASSERT_EQ(result.verdict, Verdict::Solved);
  // The length can be held against the table only if the solver itself claims that no shorter
  // solution exists.
  EXPECT_TRUE(result.minimal);
  EXPECT_EQ(static_cast<int>(result.swipes.size()), known.minimal);
  auto state = model.Initial();
  // Replaying proves that the swipes are legal and win, which the right number of them alone would
  // not show.
  for (const auto& swipe : result.swipes) ASSERT_TRUE(model.Apply(state, swipe));
  EXPECT_TRUE(model.IsWon(state));
}

INSTANTIATE_TEST_SUITE_P(Table, KnownAnswers, ::testing::ValuesIn(kKnown), [](const auto& info) {
  std::string name;
  // Test names cannot contain spaces, so "one cell" becomes one_cell. The cast matters because
  // isalnum is undefined for negative char values.
  for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// Boards with no fill left that the verdict proves without a search: it stores the board,
// finds a pocket no vehicle can reach or too few cells left to fill, and expands nothing more.
struct Stuck {
  const char* name;
  std::vector<std::string> rows;
  const char* queues;
  std::vector<OrvelGames::Solver::Swipe> swipes;  // from the start to the stuck board
};

// In the first case a vehicle of length 3 enters a column of two rows, so one cell stays outside.
// The second has no swipes: its starting board is already stuck.
const Stuck kStuck[] = {
    {"a bus that can never get wholly in", {"..", ".."}, "[[3, 1], [1]]", {{0, -1, OrvelGames::Input::Direction::Up}}},
    {"a corner fenced off by barricades", {">v", ".."}, "[[1, 1], [1, 1]]", {}},
};

class StuckWithoutSearch : public ::testing::TestWithParam<Stuck> {};

TEST_P(StuckWithoutSearch, IsProvedAtOnce) {
  const BoardModel model = content::ModelOf(Level(GetParam().rows, GetParam().queues));
  auto state = model.Initial();
  for (const auto& swipe : GetParam().swipes) ASSERT_TRUE(model.Apply(state, swipe));
  const auto result = Solve(model, state, Search::Fast);
  EXPECT_EQ(result.verdict, Verdict::Unsolvable);
  // The verdict alone would also pass after a long search; this limit is what checks that the
  // proof came early.
  EXPECT_LE(result.expanded, 1u);
  // The minimal search must agree, so the quick proof does not depend on the search mode.
  EXPECT_EQ(Solve(model, state, Search::Minimal).verdict, Verdict::Unsolvable);
}

INSTANTIATE_TEST_SUITE_P(Table, StuckWithoutSearch, ::testing::ValuesIn(kStuck), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
