// VehicleHead: the vehicle part that leads; cells follow it to track the head's cell.
#pragma once

#include "game/vehicles/VehicleBone.hpp"

namespace OrvelGames::Vehicle {

class VehicleHead : public VehicleBone {};

}  // namespace OrvelGames::Vehicle
