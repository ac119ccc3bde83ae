// Direction: the four move directions on the board, and their names for log lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Math.hpp"

namespace OrvelGames::Input {

// Right is +X (columns), Up is +Y (rows, away from the queues).
enum class Direction : std::int32_t { Right = 0, Left = 1, Up = 2, Down = 3 };

constexpr std::string_view DirectionName(Direction direction) {
  switch (direction) {
    case Direction::Right:
      return "Right";
    case Direction::Left:
      return "Left";
    case Direction::Up:
      return "Up";
    case Direction::Down:
      return "Down";
  }
  return "Unknown";
}

constexpr Direction Opposite(Direction direction) {
  switch (direction) {
    case Direction::Right:
      return Direction::Left;
    case Direction::Left:
      return Direction::Right;
    case Direction::Up:
      return Direction::Down;
    case Direction::Down:
      return Direction::Up;
  }
  return direction;
}

// A unit step along `direction` in board axes (x columns, y rows). The gameplay camera
// looks at the board from its queue side, so it is also the direction of a swipe on screen.
inline engine::Vector2 DirectionVector(Direction direction) {
  switch (direction) {
    case Direction::Right:
      return {1.0f, 0.0f};
    case Direction::Left:
      return {-1.0f, 0.0f};
    case Direction::Up:
      return {0.0f, 1.0f};
    case Direction::Down:
      return {0.0f, -1.0f};
  }
  return {0.0f, 0.0f};
}

}  // namespace OrvelGames::Input
