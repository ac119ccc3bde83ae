// Cell look-up on a bare grid: the first block of a cell wins, cells and rows without a block
// read as none, and a new block list or size is seen at once.
#include "game/board/Grid.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using OrvelGames::Grid::BlockList;
using OrvelGames::Grid::Coordinates;
using OrvelGames::Grid::Grid;
using OrvelGames::Grid::GridBlock;

std::shared_ptr<GridBlock> Block(int x, int y) {
  return std::make_shared<GridBlock>(nullptr, std::make_shared<Coordinates>(x, y));
}

TEST(GridLookUpTest, FindsTheFirstBlockOfACellAndFollowsANewListOrSize) {
  const auto a = Block(0, 0), b = Block(1, 0), twin = Block(1, 0), below = Block(0, -1);
  Grid grid(BlockList{a, b, twin, below}, 2, 2);
  EXPECT_EQ(grid.GetBlock(0, 0), a);
  EXPECT_EQ(grid.GetBlock(1, 0), b) << "the first of two blocks on one cell";
  EXPECT_EQ(grid.GetBlock(0, 1), nullptr) << "a cell without a block";
  EXPECT_EQ(grid.GetBlock(0, -1), below) << "a block outside the board is still found";
  EXPECT_EQ(grid.GetBlock(5, 5), nullptr);

  const auto c = Block(0, 1), d = Block(2, 1);
  grid.Blocks = BlockList{d, c};
  EXPECT_EQ(grid.GetBlock(0, 0), nullptr);
  EXPECT_EQ(grid.GetBlock(0, 1), c);
  grid.Width = 3;
  EXPECT_EQ(grid.GetBlock(0, 1), c) << "rows are longer now";
  EXPECT_EQ(grid.GetBlock(2, 1), d);
  EXPECT_EQ(grid.GetBlock(1, 1), nullptr);
  grid.Blocks.push_back(Block(1, 1));
  EXPECT_EQ(grid.GetBlock(1, 1), grid.Blocks.back());
}

}  // namespace
