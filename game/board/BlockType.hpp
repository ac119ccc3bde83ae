// BlockType: what a cell holds. The value is also the index of the block object's child
// that shows the kind (child 0, the road, shows under every kind), so the order is fixed.
#pragma once

#include <cstdint>

namespace OrvelGames::Grid {

enum class BlockType : std::int32_t {
  Road = 0,
  BigObstacle = 1,
  BarricadeRight = 2,
  BarricadeLeft = 3,
  BarricadeUp = 4,
  BarricadeDown = 5,
};

inline constexpr int BLOCK_TYPE_COUNT = 6;

}  // namespace OrvelGames::Grid
