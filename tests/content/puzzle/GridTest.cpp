// The board model on real boards: directional lists, reachability, cell kinds, layout and
// fill progress.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "game/board/BlockController.hpp"
#include "game/board/Constants.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "content/registry.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/Prefab.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using OrvelGames::Grid::BlockList;
using OrvelGames::Grid::BlockType;
using OrvelGames::Grid::Coordinates;
using puzzle_test::PuzzleWorld;

// Keeps the order of the list, so the comparisons below check the order as well as the cells.
std::vector<std::pair<int, int>> CellsOf(const BlockList& blocks) {
  std::vector<std::pair<int, int>> cells;
  for (const auto& b : blocks) cells.emplace_back(b->Coordinates->X, b->Coordinates->Y);
  return cells;
}

// A 4 x 5 board without queues, cell kinds from the rows given top first.
std::string Board(const std::string& rows) {
  return R"({"id": "grid", "grid": )" + rows + R"(, "queues": []})";
}

TEST(GridTest, DirectionalListsRunFromTheNeighbourToTheEdgeUnfiltered) {
  // Rows are given top first while Y counts from the bottom, so the obstacle is at (1, 3) and the
  // barricade at (2, 2). Both still appear in the lists below.
  PuzzleWorld puzzle(Board(R"(["....", ".#..", "..<.", "....", "...."])"));
  auto& grid = puzzle.grid();
  using Cells = std::vector<std::pair<int, int>>;
  // (3, 2) is on the right edge, and the starting cell is never part of its own list.
  EXPECT_EQ(CellsOf(grid.GetBlocksToRight(Coordinates(3, 2))), Cells{});
  EXPECT_EQ(CellsOf(grid.GetBlocksToRight(Coordinates(0, 2))), (Cells{{1, 2}, {2, 2}, {3, 2}}));
  EXPECT_EQ(CellsOf(grid.GetBlocksToLeft(Coordinates(3, 3))), (Cells{{2, 3}, {1, 3}, {0, 3}}));
  // Row -1 lies below the board, where queued vehicles wait; the list then starts at row 0.
  EXPECT_EQ(CellsOf(grid.GetBlocksToUp(Coordinates(2, -1))),
            (Cells{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}));
  EXPECT_EQ(CellsOf(grid.GetBlocksToDown(Coordinates(1, 4))), (Cells{{1, 3}, {1, 2}, {1, 1}, {1, 0}}));
  EXPECT_EQ(CellsOf(grid.GetBottomBlocks()), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(GridTest, ReachabilityStopsBeforeObstaclesAndOccupiedCellsButNotBarricades) {
  // Counted from the bottom, the barricade is at (1, 1) and the obstacle right above it at (1, 2).
  PuzzleWorld puzzle(Board(R"(["....", "....", ".#..", ".^..", "...."])"));
  auto& grid = puzzle.grid();
  const auto at = [](const std::shared_ptr<Coordinates>& c) { return std::pair(c->X, c->Y); };
  // Enters the barricade cell and stops there, one short of the obstacle.
  EXPECT_EQ(at(grid.GetFurthestBlockPossibleUp(Coordinates(1, 0))), std::pair(1, 1));
  EXPECT_EQ(at(grid.GetFurthestBlockPossibleUp(Coordinates(2, 0))), std::pair(2, 4));
  // With no cell further left, the result is the starting cell itself.
  EXPECT_EQ(at(grid.GetFurthestBlockPossibleLeft(Coordinates(0, 3))), std::pair(0, 3));
  EXPECT_EQ(at(grid.GetFurthestBlockPossibleRight(Coordinates(0, 1))), std::pair(3, 1));
  // Occupying (2, 1) shortens the reach from both sides: rightwards from 3 to 1, and downwards to
  // the cell above it.
  grid.GetBlock(2, 1)->IsOccupied = true;
  EXPECT_EQ(at(grid.GetFurthestBlockPossibleRight(Coordinates(0, 1))), std::pair(1, 1));
  EXPECT_EQ(at(grid.GetFurthestBlockPossibleDown(Coordinates(2, 4))), std::pair(2, 2));
}

// The barricade at (1, 1) points down, against the upward search, which still reaches the top row.
TEST(GridTest, BarricadeOnASingleCellKeepsTheColumnOpen) {
  PuzzleWorld puzzle(Board(R"(["....", "....", "....", ".v..", "...."])"));
  const auto end = puzzle.grid().GetFurthestBlockPossibleUp(Coordinates(1, 0));
  EXPECT_EQ(std::pair(end->X, end->Y), std::pair(1, 4));
}

TEST(GridTest, KindIsTheFirstActiveChildAndSettingItShowsTheRoadAndThatChild) {
  PuzzleWorld puzzle(Board(R"(["....", "....", "....", "....", "...."])"));
  auto& block = *puzzle.grid().GetBlock(1, 1);
  auto& children = block.BlockController->transform();
  // Lists the indices of the active children. Child 0 is the road, which stays shown under the
  // other kinds.
  const auto shown = [&] {
    std::vector<int> active;
    for (int i = 0; i < children.childCount(); ++i) {
      if (children.GetChild(i)->gameObject().activeSelf()) active.push_back(i);
    }
    return active;
  };
  block.SetType(BlockType::BarricadeUp);
  EXPECT_EQ(shown(), (std::vector<int>{0, 4}));
  EXPECT_EQ(block.Type(), BlockType::BarricadeUp);
  block.SetType(BlockType::Road);
  EXPECT_EQ(shown(), (std::vector<int>{0}));
  EXPECT_EQ(block.Type(), BlockType::Road);
  // With children 0, 2 and 4 active, the kind comes from 2: the road counts only when nothing else
  // is shown, and the lowest other index wins.
  children.GetChild(2)->gameObject().SetActive(true);
  children.GetChild(4)->gameObject().SetActive(true);
  EXPECT_EQ(block.Type(), BlockType::BarricadeRight);
}

TEST(GridTest, CloneIsAnEqualSeparateCopy) {
  const Coordinates source(3, -1);
  const auto copy = source.Clone();
  EXPECT_NE(copy.get(), &source);
  EXPECT_TRUE(copy->Equals(source));
  // Changing the copy must leave the source alone, which shows that they share no state.
  copy->X = 0;
  EXPECT_EQ(source.X, 3);
  EXPECT_FALSE(copy->Equals(source));
}

TEST(GridTest, BuildGridLaysOutNamedBlocksAndCentresTheBoardAndRebuildsCleanly) {
  engine::testing::World world;
  content::RegisterAll();
  auto* object = engine::GameObject::Create("Board");
  auto* manager = object->AddComponent<OrvelGames::Grid::GridManager>();
  manager->blockPrefab = engine::PrefabRegistry::Find("Block");
  manager->width = 4;
  manager->height = 6;
  manager->BuildGrid();
  // The second call must replace the first board: the object below has one child, not two, and 24
  // blocks, not 48.
  manager->BuildGrid();
  world.Step();

  EXPECT_EQ(object->transform().childCount(), 1);
  const engine::Vector3 centre = object->transform().localPosition();
  // Blocks are one unit apart, so the shift is half the span: -(4 - 1) / 2 = -1.5 across and -(6 -
  // 1) / 2 = -2.5 in depth.
  EXPECT_EQ(centre, engine::Vector3(-1.5f, 0.0f, -2.5f));
  engine::Transform* blocks = object->transform().Find(OrvelGames::Constants::BLOCKS_PARENT_NAME);
  ASSERT_NE(blocks, nullptr);
  ASSERT_EQ(blocks->childCount(), 24);
  EXPECT_EQ(blocks->GetChild(0)->name(), "Block(1-1)");
  // Names count from 1 and coordinates from 0, so the last block, at (3, 5), is "Block(4-6)".
  EXPECT_EQ(blocks->GetChild(23)->name(), "Block(4-6)");
  EXPECT_EQ(blocks->GetChild(23)->localPosition(), engine::Vector3(3.0f, 0.0f, 5.0f));
  ASSERT_EQ(manager->Grid->Blocks.size(), 24u);
  EXPECT_EQ(manager->Grid->Width, 4);
  EXPECT_EQ(manager->Grid->Height, 6);
  EXPECT_EQ(manager->Grid->GetBlock(2, 3)->BlockController->name(), "Block(3-4)");
}

// Obstacles count as filled, so a board of nothing else is complete with no vehicle on it: 4 of 4
// cells.
TEST(GridTest, ProgressCountsObstaclesAndCoveredCellsExactly) {
  PuzzleWorld allObstacles(R"({"id": "all", "grid": ["##", "##"], "queues": []})");
  allObstacles.grid().UpdateProgress();
  EXPECT_EQ(allObstacles.grid().FillProgress, 1.0f);
}

TEST(GridTest, ProgressIsSevenNinthsThenExactlyOneWhenTheLastCellsFill) {
  // Column 0 and 1 hold three cells each, column 2 an obstacle and two free cells.
  PuzzleWorld puzzle(R"({"id": "fill", "grid": ["..#", "...", "..."], "queues": [[3], [3], [2]]})");
  puzzle.Move(0, -1, OrvelGames::Input::Direction::Up);
  puzzle.Move(1, -1, OrvelGames::Input::Direction::Up);
  puzzle.grid().UpdateProgress();
  // Two vehicles of three cells and the obstacle make 3 + 3 + 1 = 7 of the 9 cells.
  EXPECT_FLOAT_EQ(puzzle.grid().FillProgress, 7.0f / 9.0f);

  // Created after the first two moves, so it records only the progress sent from here on.
  puzzle_test::Recorder<OrvelGames::Levels::Events::ProgressChangedEvent> progress;
  puzzle.Move(2, -1, OrvelGames::Input::Direction::Up);
  ASSERT_FALSE(progress.events.empty());
  // Compared exactly, unlike the fraction above: a full board must give 1 with no rounding error.
  EXPECT_EQ(progress.events.back().FillProgress, 1.0f);
}

}  // namespace
