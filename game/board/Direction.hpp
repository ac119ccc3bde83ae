// Direction: the four move directions on the board, and their names for log lines.
#pragma once

#include <cstdint>
#include <string_view>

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

}  // namespace OrvelGames::Input
