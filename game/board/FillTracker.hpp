// FillTracker: the count of filled cells behind the fill progress, kept by probing only what
// a stop can have changed. Between two counts only the vehicle that stopped has moved (the
// resolver runs one move at a time), so only the cells near its parts now and the cells its
// parts filled at the last count can read differently; every other cell keeps its last
// probe. A full scan starts it and serves whatever moved more than one vehicle.
#pragma once

#include "game/board/Grid.hpp"

#include "engine/core/GameObject.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace OrvelGames::Grid {

class FillTracker {
 public:
  // Probes every cell of `grid` (its cells and kinds as they are now).
  void Rescan(const Grid& grid);
  // Probes again only the cells near the vehicle parts (head and bone colliders) below
  // `vehicle` and the cells they filled at the last count. Scans the whole grid when it was
  // not scanned before or its cells cannot be found by position.
  void Refresh(const Grid& grid, const engine::GameObject& vehicle);
  // Sizes the storage for `grid`, so the first count after a stop allocates nothing.
  void Reserve(const Grid& grid);
  // Cells filled at the last count: a vehicle part over them, or a big obstacle.
  std::int32_t FilledCount() const { return filledCount; }

 private:
  struct Cell {
    bool obstacle = false;
    std::uint64_t filler = 0;  // instance id of the vehicle part found over it; 0 for none
  };

  bool Tracks(const Grid& grid) const;
  bool IndexCells(const Grid& grid);
  void Probe(const Grid& grid, std::size_t index);
  void ProbeAround(const Grid& grid, const engine::Collider& part);

  const Grid* scanned = nullptr;
  std::size_t scannedCount = 0;
  const engine::Transform* board = nullptr;  // the cells' parent: cell (x, y) at local (x, 0, y)
  std::vector<Cell> cells;                   // in Grid::Blocks order
  std::vector<std::int32_t> cellAt;          // Blocks index of cell (x, y) at y * Width + x
  std::vector<const engine::Collider*> parts;
  std::int32_t filledCount = 0;
};

}  // namespace OrvelGames::Grid
