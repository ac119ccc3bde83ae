// Hints and the stuck verdict on boards in the real engine: hints followed from a mid-level
// board fill the lot; a board with no fill left is called stuck, with the notice shown; no
// board on the way of a shipped solution is ever called stuck; undo gives back every board
// of a replay, one swipe at a time.
#include "tests/content/solver/SimBoard.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"

#include "game/assist/BoardCalm.hpp"
#include "game/assist/BoardUndo.hpp"
#include "game/assist/PuzzleAssistant.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <filesystem>
#include <string>

namespace {

using OrvelGames::Assist::PuzzleAssistant;
using OrvelGames::Solver::Verdict;

const std::filesystem::path kLevels = std::filesystem::path(LOTFILL_SOURCE_DIR) / "content" / "levels";

// The assistant is looked up again at each call, so no pointer is carried from one test's scene
// into the next. A reference cannot say "not found", so a missing assistant records a failure and
// then ends the whole test program, not just the running test.
PuzzleAssistant& Assistant() {
  auto* assistant = engine::FindObjectOfType<PuzzleAssistant>();
  if (assistant == nullptr) {
    ADD_FAILURE() << "the puzzle scene has no assistant";
    std::abort();
  }
  return *assistant;
}

class HintsFromMidLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(HintsFromMidLevel, LeadToAWin) {
  const auto file = kLevels / GetParam();
  const content::LevelFile level = content::LevelFile::Read(file);
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(level, 30.0);
  // Plays the first third of the shipped solution, rounded down: 20 swipes give 6, and fewer than
  // 3 give none. The board reached this way can still be won, because the rest of the replay wins
  // it.
  for (std::size_t i = 0; i < replay.size() / 3; ++i) ASSERT_TRUE(sim.Swipe(replay[i]));
  int hints = 0;
  // The cap of three hints for each swipe of the replay ends the loop if the hints go round in
  // circles without filling the lot; the progress check after the loop then fails.
  while (sim.Progress() < 1.0f && hints < 3 * static_cast<int>(replay.size())) {
    // An empty result here is not yet a failure: it has to come with a pending hint, which is read
    // from currentHint() once the search has answered. Only a hint still empty after that wait
    // fails the test.
    std::optional<OrvelGames::Solver::Swipe> hint = Assistant().ShowHint();
    if (!hint) {
      // The worker searches: the hint shows once it answers.
      ASSERT_TRUE(Assistant().hintPending());
      ASSERT_TRUE(sim.WaitFor([] { return !Assistant().hintPending(); }));
      hint = Assistant().currentHint();
    }
    ASSERT_TRUE(hint.has_value()) << "no hint after " << hints << " hints";
    // The hand has to be on the screen before the swipe and gone after it, so both sides are
    // checked for each hint.
    ASSERT_NE(Assistant().hintHand(), nullptr);
    ASSERT_TRUE(sim.Swipe(*hint));
    EXPECT_EQ(Assistant().hintHand(), nullptr) << "the hand stays after its swipe";
    ++hints;
  }
  EXPECT_FLOAT_EQ(sim.Progress(), 1.0f) << "after " << hints << " hints";
}

INSTANTIATE_TEST_SUITE_P(Levels, HintsFromMidLevel, ::testing::Values("009.json", "024.json", "040.json"));

TEST(Stuck, ABoardWithNoFillLeftIsCalledStuck) {
  // The bus can never get wholly in, and the queue behind it waits for ever.
  const content::LevelFile level = content::LevelFile::Parse(
      R"({"id": "s", "grid": ["..", ".."], "queues": [[3, 1], [1]]})", "stuck level");
  solver_test::SimBoard sim(level, 30.0);
  // The swipe starts at row -1, just below the board, where the head of column 0's queue waits.
  // The bus is three blocks long and the column has two rows, so driving up leaves at least one
  // block outside.
  ASSERT_TRUE(sim.Swipe({0, -1, OrvelGames::Input::Direction::Up}));
  // The verdict is read only after the search has ended; read earlier, it would not yet be the
  // answer for the board this swipe left.
  ASSERT_TRUE(sim.WaitFor([] { return !Assistant().stuckSearchRunning(); }));
  EXPECT_EQ(Assistant().stuckVerdict(), Verdict::Unsolvable);
  const engine::Text* toast = Assistant().toast.Get();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->gameObject().activeInHierarchy());
  EXPECT_EQ(toast->text(), PuzzleAssistant::STUCK_TEXT);
  // A board that cannot be filled has no swipe to suggest, so no hint may come back.
  EXPECT_FALSE(Assistant().ShowHint().has_value());
}

TEST(NeverStuck, InTheGameAlongASolution) {
  const auto file = kLevels / "024.json";
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(content::LevelFile::Read(file), 30.0);
  for (const auto& swipe : replay) {
    ASSERT_TRUE(sim.Swipe(swipe));
    ASSERT_TRUE(sim.WaitFor([] { return !Assistant().stuckSearchRunning(); }));
    // Any verdict but Unsolvable passes: the test guards against a false alarm and does not demand
    // that each search proves the board solvable.
    EXPECT_NE(Assistant().stuckVerdict(), Verdict::Unsolvable);
    EXPECT_FALSE(Assistant().toast->gameObject().activeInHierarchy());
  }
}

// Gives the number of vehicles each spawner holds, ordered by column. The column is paired with
// the length only for sorting, so that two calls can be compared entry by entry whatever order the
// scene search returns the spawners in.
std::vector<std::size_t> QueueLengths() {
  std::vector<std::pair<int, std::size_t>> columns;
  for (auto* spawner : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>()) {
    columns.emplace_back(spawner->Column, spawner->SpawnedVehicles().size());
  }
  std::sort(columns.begin(), columns.end());
  std::vector<std::size_t> lengths;
  for (const auto& [column, length] : columns) lengths.push_back(length);
  return lengths;
}

// Needs a board with a BoardUndo in the scene, so call it only while a SimBoard is up.
OrvelGames::Assist::BoardUndo& Undoer() { return *engine::FindObjectOfType<OrvelGames::Assist::BoardUndo>(); }

class UndoAlongAReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(UndoAlongAReplay, GivesBackEachBoardBeforeAndTheLevelStillPlays) {
  const auto file = kLevels / GetParam();
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(content::LevelFile::Read(file), 30.0);
  // An undo counts as finished only when BoardUndo has ended its work and the board is calm as
  // well; the next undo and the comparison of cells both wait for this.
  const auto rested = [] { return !Undoer().undoing() && !OrvelGames::Assist::BoardBusy(); };
  // Entry k of both lists holds the board after k swipes, with the starting board at 0. A replay
  // of n swipes so gives n entries, as the winning swipe is not played here.
  std::vector<solver_test::CellLists> cells{sim.Cells()};
  std::vector<std::vector<std::size_t>> queues{QueueLengths()};
  // The last swipe wins the level; every one before it is taken back.
  for (std::size_t i = 0; i + 1 < replay.size(); ++i) {
    ASSERT_TRUE(sim.Swipe(replay[i]));
    cells.push_back(sim.Cells());
    queues.push_back(QueueLengths());
  }
  ASSERT_TRUE(sim.WaitFor([] { return Undoer().StepsKept() > 0; }));
  EXPECT_EQ(Undoer().StepsKept(), replay.size() - 1);
  // The index is tested first and lowered after, which lets an unsigned k reach 0 and stop. With 5
  // swipes the body runs for k = 3, 2, 1, 0: taking back swipe 4 must give the board stored at 3,
  // and so on down to the start.
  for (std::size_t k = replay.size() - 1; k-- > 0;) {
    ASSERT_TRUE(Undoer().Undo()) << "undo " << k;
    ASSERT_TRUE(sim.WaitFor(rested));
    ASSERT_TRUE(sim.Settle());
    EXPECT_EQ(sim.Cells(), cells[k]) << "after taking back swipe " << k + 1;
    EXPECT_EQ(QueueLengths(), queues[k]) << "after taking back swipe " << k + 1;
  }
  // With all steps used up, a further undo has to be refused.
  EXPECT_FALSE(Undoer().Undo());
  // Plays the full solution, winning swipe included, from the board the undos left, which would
  // show damage that the cells and queue lengths do not.
  for (const auto& swipe : replay) ASSERT_TRUE(sim.Swipe(swipe));
  EXPECT_FLOAT_EQ(sim.Progress(), 1.0f) << "the replay no longer wins after the undos";
}

INSTANTIATE_TEST_SUITE_P(Levels, UndoAlongAReplay, ::testing::Values("013.json", "024.json", "040.json"));

}  // namespace
