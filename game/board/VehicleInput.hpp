// VehicleInput: the direction of a swipe on a vehicle.
#pragma once

#include "game/board/Direction.hpp"

namespace OrvelGames::Input {

class VehicleInput {
 public:
  OrvelGames::Input::Direction Direction;

  explicit VehicleInput(OrvelGames::Input::Direction direction) : Direction(direction) {}
};

}  // namespace OrvelGames::Input
