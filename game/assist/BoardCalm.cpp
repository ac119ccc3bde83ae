// The board's rest test.
#include "game/assist/BoardCalm.hpp"

#include "game/board/VehicleInputResolver.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"

namespace OrvelGames::Assist {

namespace {

// The level's resolver, searched for again only once the one found is gone or inactive: the
// board is asked every frame while a vehicle moves.
Input::VehicleInputResolver* Resolver() {
  static engine::Ref<Input::VehicleInputResolver> found;
  Input::VehicleInputResolver* resolver = found.Get();
  if (resolver == nullptr || !resolver->gameObject().activeInHierarchy()) {
    resolver = engine::FindObjectOfType<Input::VehicleInputResolver>();
    found = resolver;
  }
  return resolver;
}

}  // namespace

bool BoardBusy() {
  if (auto* resolver = Resolver()) {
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
