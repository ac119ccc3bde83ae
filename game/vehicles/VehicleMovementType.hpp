// VehicleMovementType: whether a move leads with the head or reverses with the tail first.
#pragma once

#include <cstdint>

namespace OrvelGames::Vehicle {

enum class VehicleMovementType : std::int32_t { Forward = 0, Backward = 1 };

}  // namespace OrvelGames::Vehicle
