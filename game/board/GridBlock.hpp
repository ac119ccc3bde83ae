// GridBlock: the record of one cell, shared by the grid, the cell's BlockController and the
// vehicles. The cell's kind is not stored here: it is which child of the block object is
// active, read and written through the block component.
#pragma once

#include "game/board/BlockType.hpp"
#include "game/board/Coordinates.hpp"

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"

#include <memory>

namespace OrvelGames::Grid {

class BlockController;

class GridBlock {
 public:
  std::shared_ptr<OrvelGames::Grid::Coordinates> Coordinates;
  bool IsOccupied = false;
  engine::Ref<OrvelGames::Grid::BlockController> BlockController;

  GridBlock(OrvelGames::Grid::BlockController* blockController,
            std::shared_ptr<OrvelGames::Grid::Coordinates> c);

  // The first active child of the block object from child 1 on; Road when none is.
  BlockType Type() const;
  // Shows child 0 and child `value` only; nothing happens without a block component.
  void SetType(BlockType value);
  engine::Vector3 WorldPosition() const;

  bool IsAvailableForMoving() const;
};

}  // namespace OrvelGames::Grid
