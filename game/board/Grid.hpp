// Grid: the board as data: its size, one record per cell, the directional cell lists and
// reachability walks that moves are built from, and the fill progress.
#pragma once

#include "game/board/Coordinates.hpp"
#include "game/board/Direction.hpp"
#include "game/board/GridBlock.hpp"

#include "engine/math/Math.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvelGames::Grid {

using BlockList = std::vector<std::shared_ptr<GridBlock>>;

class Grid {
 public:
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // Every cell once, in the order the board's block components are found in the scene.
  BlockList Blocks;
  float FillProgress = 0.0f;

  Grid() = default;
  Grid(BlockList blocks, std::int32_t width, std::int32_t height);

  // The first cell at (x, y) in Blocks; null when there is none (the queue row too).
  const std::shared_ptr<GridBlock>& GetBlock(std::int32_t x, std::int32_t y) const;
  const std::shared_ptr<GridBlock>& GetBlock(const Coordinates& coords) const;
  // World position of an existing cell.
  engine::Vector3 GetBlockPosition(std::int32_t x, std::int32_t y) const;
  BlockList GetBottomBlocks() const;

  // From the neighbour of `start` to the edge of the grid, nearest first, unfiltered.
  BlockList GetBlocksToRight(const Coordinates& start) const;
  BlockList GetBlocksToLeft(const Coordinates& start) const;
  BlockList GetBlocksToUp(const Coordinates& start) const;
  BlockList GetBlocksToDown(const Coordinates& start) const;
  // The same into `out`, reusing its storage.
  void GetBlocksToRight(const Coordinates& start, BlockList& out) const;
  void GetBlocksToLeft(const Coordinates& start, BlockList& out) const;
  void GetBlocksToUp(const Coordinates& start, BlockList& out) const;
  void GetBlocksToDown(const Coordinates& start, BlockList& out) const;
  void GetBlocksTo(Input::Direction direction, const Coordinates& start, BlockList& out) const;

  // The last cell reached walking from `start` before a big obstacle or an occupied cell.
  std::shared_ptr<Coordinates> GetFurthestBlockPossibleRight(const Coordinates& start) const;
  std::shared_ptr<Coordinates> GetFurthestBlockPossibleLeft(const Coordinates& start) const;
  std::shared_ptr<Coordinates> GetFurthestBlockPossibleUp(const Coordinates& start) const;
  std::shared_ptr<Coordinates> GetFurthestBlockPossibleDown(const Coordinates& start) const;

  // Cells a vehicle part is over now (by the physics probe) or that hold a big obstacle.
  BlockList GetOccupiedBlocks() const;
  void UpdateProgress();
  // Makes the look-up table of GetBlock for the current Blocks and size. GetBlock remakes it
  // itself when they changed; calling this after such a change keeps that out of play.
  void IndexBlocks() const;

 private:
  bool Available(std::int32_t x, std::int32_t y) const;

  // Where each cell's first block is in Blocks (-1: none), row by row, for the list and size
  // it was made for. Blocks never change their coordinates, so nothing else can outdate it.
  struct CellIndex {
    const std::shared_ptr<GridBlock>* blocks = nullptr;
    std::size_t count = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> cells;
  };
  mutable CellIndex index;
};

}  // namespace OrvelGames::Grid
