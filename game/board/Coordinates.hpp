// Coordinates: an integer cell position on the board (row -1 is the queue row below it).
// Holders share it by pointer; one that must not see later changes keeps a Clone.
#pragma once

#include "engine/core/SmallBlocks.hpp"

#include <cstdint>
#include <memory>

namespace OrvelGames::Grid {

class Coordinates {
 public:
  std::int32_t X = 0;
  std::int32_t Y = 0;

  Coordinates() = default;
  Coordinates(std::int32_t x, std::int32_t y) : X(x), Y(y) {}

  // Each stop sends one: it comes from reused blocks.
  std::shared_ptr<Coordinates> Clone() const { return engine::SmallBlocks::MakeShared<Coordinates>(X, Y); }
  bool Equals(const Coordinates& other) const { return X == other.X && Y == other.Y; }
};

}  // namespace OrvelGames::Grid
