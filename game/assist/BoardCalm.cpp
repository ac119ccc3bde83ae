// The board's rest test.
#include "game/assist/BoardCalm.hpp"

#include "game/board/VehicleInputResolver.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/Objects.hpp"

namespace OrvelGames::Assist {

bool BoardBusy() {
  if (auto* resolver = engine::FindObjectOfType<Input::VehicleInputResolver>()) {
    if (resolver->IsAnyVehicleMoving() || resolver->UnprocessedInputCount() > 0) return true;
  }
  // Visited in place: the replay asks every frame, and collecting them would allocate.
  bool busy = false;
  engine::ForEachObjectOfType<Vehicle::VehicleBase>([&busy](Vehicle::VehicleBase& vehicle) {
    busy = busy || vehicle.isExecuting() || vehicle.JustCollidedWithObstacle;
  });
  return busy;
}

bool BoardHasVehicles() {
  bool any = false;
  engine::ForEachObjectOfType<Vehicle::BlockVehicle>([&any](Vehicle::BlockVehicle&) { any = true; });
  return any;
}

}  // namespace OrvelGames::Assist
