// The board's rest test.
#include "game/assist/BoardCalm.hpp"

#include "game/board/VehicleInputResolver.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/Objects.hpp"

namespace OrvelGames::Assist {

bool BoardBusy() {
  if (auto* resolver = engine::FindObjectOfType<Input::VehicleInputResolver>()) {
    if (resolver->IsAnyVehicleMoving() || resolver->UnprocessedInputCount() > 0) return true;
  }
  for (Vehicle::VehicleBase* vehicle : engine::FindObjectsOfType<Vehicle::VehicleBase>()) {
    if (vehicle->isExecuting() || vehicle->JustCollidedWithObstacle) return true;
  }
  return false;
}

}  // namespace OrvelGames::Assist
