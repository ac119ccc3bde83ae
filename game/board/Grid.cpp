// Board queries: cell look-up, directional lists, reachability and fill progress.
#include "game/board/Grid.hpp"

#include "game/board/BlockController.hpp"

#include "engine/physics/Physics.hpp"

#include <algorithm>
#include <utility>

namespace OrvelGames::Grid {
namespace {

// An empty pointer with static lifetime, so that GetBlock can return a reference even when there
// is no cell.
const std::shared_ptr<GridBlock> kNoBlock;

}  // namespace

Grid::Grid(BlockList blocks, std::int32_t width, std::int32_t height)
    : Width(width), Height(height), Blocks(std::move(blocks)) {
  IndexBlocks();
}

// Records the list's address, length and the board size next to the table; GetBlock compares these
// four to tell whether the table still fits. The members are mutable, so a const look-up can end
// up writing here.
void Grid::IndexBlocks() const {
  index.blocks = Blocks.data();
  index.count = Blocks.size();
  index.width = Width;
  index.height = Height;
  index.cells.assign(static_cast<std::size_t>(std::max(Width, 0)) * static_cast<std::size_t>(std::max(Height, 0)), -1);
  // The test comes before the decrement, so the unsigned index stops at 0 without wrapping, and an
  // empty list skips the loop.
  for (std::size_t i = Blocks.size(); i-- > 0;) {
    const Coordinates& at = *Blocks[i]->Coordinates;
    // Cells outside the board have no slot; GetBlock finds them by its linear search instead.
    if (at.X < 0 || at.X >= Width || at.Y < 0 || at.Y >= Height) continue;
    // Row by row: on a board 4 wide, cell (2, 1) lands in slot 1 * 4 + 2 = 6.
    index.cells[static_cast<std::size_t>(at.Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(at.X)] =
        static_cast<std::int32_t>(i);  // walked backwards, so the first block of a cell wins
  }
}

// The returned reference points into Blocks or at kNoBlock, so copy the pointer if it must outlive
// a change to Blocks.
const std::shared_ptr<GridBlock>& Grid::GetBlock(std::int32_t x, std::int32_t y) const {
  if (x >= 0 && x < Width && y >= 0 && y < Height) {
    // Catches a reallocated or resized list and a new board size. A block replaced in place
    // changes none of the four, so call IndexBlocks after doing that.
    if (index.blocks != Blocks.data() || index.count != Blocks.size() || index.width != Width || index.height != Height) {
      IndexBlocks();
    }
    const std::int32_t i = index.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
    return i < 0 ? kNoBlock : Blocks[static_cast<std::size_t>(i)];
  }
  for (const auto& block : Blocks) {
    if (block->Coordinates->X == x && block->Coordinates->Y == y) return block;
  }
  return kNoBlock;
}

const std::shared_ptr<GridBlock>& Grid::GetBlock(const Coordinates& coords) const {
  return GetBlock(coords.X, coords.Y);
}

// The cell must exist, as the look-up result is dereferenced unchecked.
engine::Vector3 Grid::GetBlockPosition(std::int32_t x, std::int32_t y) const {
  return GetBlock(x, y)->WorldPosition();
}

BlockList Grid::GetBottomBlocks() const {
  BlockList result;
  for (const auto& block : Blocks) {
    if (block->Coordinates->Y == 0) result.push_back(block);
  }
  return result;
}

BlockList Grid::GetBlocksToRight(const Coordinates& start) const {
  BlockList result;
  GetBlocksToRight(start, result);
  return result;
}

BlockList Grid::GetBlocksToLeft(const Coordinates& start) const {
  BlockList result;
  GetBlocksToLeft(start, result);
  return result;
}

BlockList Grid::GetBlocksToUp(const Coordinates& start) const {
  BlockList result;
  GetBlocksToUp(start, result);
  return result;
}

BlockList Grid::GetBlocksToDown(const Coordinates& start) const {
  BlockList result;
  GetBlocksToDown(start, result);
  return result;
}

// Starts one past `start`, so a start in the last column gives an empty list. A position without a
// block adds a null entry, which keeps the entries in step with the distance.
void Grid::GetBlocksToRight(const Coordinates& start, BlockList& out) const {
  out.clear();
  for (std::int32_t x = start.X + 1; x <= Width - 1; ++x) out.push_back(GetBlock(x, start.Y));
}

void Grid::GetBlocksToLeft(const Coordinates& start, BlockList& out) const {
  out.clear();
  for (std::int32_t x = start.X - 1; x >= 0; --x) out.push_back(GetBlock(x, start.Y));
}

// A start in the queue row, Y = -1, begins at row 0 and so lists the whole column.
void Grid::GetBlocksToUp(const Coordinates& start, BlockList& out) const {
  out.clear();
  for (std::int32_t y = start.Y + 1; y <= Height - 1; ++y) out.push_back(GetBlock(start.X, y));
}

void Grid::GetBlocksToDown(const Coordinates& start, BlockList& out) const {
  out.clear();
  for (std::int32_t y = start.Y - 1; y >= 0; --y) out.push_back(GetBlock(start.X, y));
}

// Replaces the contents of `out`, as the four methods it forwards to clear it first.
void Grid::GetBlocksTo(Input::Direction direction, const Coordinates& start, BlockList& out) const {
  switch (direction) {
    case Input::Direction::Right:
      return GetBlocksToRight(start, out);
    case Input::Direction::Left:
      return GetBlocksToLeft(start, out);
    case Input::Direction::Up:
      return GetBlocksToUp(start, out);
    case Input::Direction::Down:
      return GetBlocksToDown(start, out);
  }
}

// Expects a cell at (x, y). The walks below check the board's edge before calling it, which keeps
// them inside the grid.
bool Grid::Available(std::int32_t x, std::int32_t y) const {
  return GetBlock(x, y)->IsAvailableForMoving();
}

// The start cell itself is not tested, so a vehicle's own cell does not block it; if the first
// neighbour is blocked, the result equals `start`. On a board 6 wide, from (1, 2) with (4, 2)
// occupied, x goes to 2, then 3, and the result is (3, 2).
std::shared_ptr<Coordinates> Grid::GetFurthestBlockPossibleRight(const Coordinates& start) const {
  std::int32_t x = start.X;
  while (x < Width - 1 && Available(x + 1, start.Y)) ++x;
  return std::make_shared<Coordinates>(x, start.Y);
}

std::shared_ptr<Coordinates> Grid::GetFurthestBlockPossibleLeft(const Coordinates& start) const {
  std::int32_t x = start.X;
  while (x > 0 && Available(x - 1, start.Y)) --x;
  return std::make_shared<Coordinates>(x, start.Y);
}

// Also works from the queue row: from (2, -1) with a big obstacle at (2, 3), rows 0, 1 and 2 pass
// and the result is (2, 2). If row 0 is blocked, the result keeps Y = -1.
std::shared_ptr<Coordinates> Grid::GetFurthestBlockPossibleUp(const Coordinates& start) const {
  std::int32_t y = start.Y;
  while (y < Height - 1 && Available(start.X, y + 1)) ++y;
  return std::make_shared<Coordinates>(start.X, y);
}

std::shared_ptr<Coordinates> Grid::GetFurthestBlockPossibleDown(const Coordinates& start) const {
  std::int32_t y = start.Y;
  while (y > 0 && Available(start.X, y - 1)) --y;
  return std::make_shared<Coordinates>(start.X, y);
}

// Asks the physics probe rather than the IsOccupied flag that the walks use, so the two can
// disagree for a moment. A big obstacle under a vehicle part is still listed once.
BlockList Grid::GetOccupiedBlocks() const {
  BlockList result;
  for (const auto& block : Blocks) {
    const auto* controller = block->BlockController.Get();
    const bool probed = controller != nullptr && controller->CheckIsOccupied();
    if (probed || block->Type() == BlockType::BigObstacle) result.push_back(block);
  }
  return result;
}

void Grid::UpdateProgress() {
  // The probes read the physics world: bring it to the poses of this moment.
  engine::Physics::SyncTransforms();
  // A share of all cells, obstacles included: 9 filled of 36 gives 0.25. Blocks must not be empty,
  // since its size is the divisor.
  FillProgress = static_cast<float>(GetOccupiedBlocks().size()) / static_cast<float>(Blocks.size());
}

}  // namespace OrvelGames::Grid
