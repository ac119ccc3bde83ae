// RiggedVehicleActions: the moves of a rigged vehicle, which the move resolution does not
// build. A forward move's curve runs from the rear end through the head's cell (the tip
// where the head has no cell) and the cells to the board's edge, ending 0.45 beyond the
// last one; a backward move slides the root to a destination in a straight line.
#pragma once

#include "game/vehicles/RiggedVehicle.hpp"

#include <memory>

namespace OrvelGames::Vehicle {

class RiggedVehicleActions {
 public:
  // Distance past the last cell at which a forward curve ends (world units).
  static constexpr float TIP_OVERSHOOT = 0.45f;

  // Null without a grid or without a cell to drive to.
  static std::shared_ptr<VehicleAction> Forward(const RiggedVehicle& vehicle, Input::Direction direction);
  static std::shared_ptr<VehicleAction> Backward(const RiggedVehicle& vehicle, const engine::Vector3& destination);
};

}  // namespace OrvelGames::Vehicle
