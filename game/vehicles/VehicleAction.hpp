// VehicleAction: one move, as the move resolver builds it from a swipe: forward or backward,
// the swipe direction, the cells up to the board's edge and the head's curve. The action
// owns the curve's "InputSpline" object; the vehicle releases it (MoveCurves) when the move
// completes.
#pragma once

#include "game/board/Direction.hpp"
#include "game/board/Grid.hpp"
#include "game/vehicles/VehicleMovementType.hpp"

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/spline/Spline.hpp"

namespace OrvelGames::Vehicle {

class VehicleAction {
 public:
  VehicleMovementType ActionType = VehicleMovementType::Forward;
  // End of a backward move of a spline-bent vehicle; zero for block vehicles.
  engine::Vector3 DestinationPos{0.0f};
  engine::Ref<engine::Spline> Spline;
  Input::Direction MoveDirection = Input::Direction::Right;
  // From the head's cell (exclusive) to the edge of the grid in the swipe direction.
  Grid::BlockList Path;
};

}  // namespace OrvelGames::Vehicle
