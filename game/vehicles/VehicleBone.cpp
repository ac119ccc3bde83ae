// Vehicle part contacts: obstacles and other vehicles' parts.
#include "game/vehicles/VehicleBone.hpp"

#include "game/board/Constants.hpp"
#include "game/board/ObstacleBase.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace OrvelGames::Vehicle {

// Passes trigger contacts on to the vehicle found among its parents in Awake; a contact whose tag
// matches but whose object lacks the expected component is ignored.
void VehicleBone::Awake() { Vehicle = GetComponentInParent<VehicleBase>(); }

void VehicleBone::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(Constants::OBSTACLE_TAG)) {
    if (auto* obstacle = other.gameObject().GetComponent<Obstacles::ObstacleBase>()) {
      if (VehicleBase* vehicle = Vehicle.Get()) vehicle->OnCollidedWithObstacle(obstacle);
    }
  }
  // VehicleHead derives from VehicleBone, so one lookup serves both tags, and the other side's
  // vehicle is handed over as the argument.
  if (other.CompareTag(Constants::VEHICLE_BONE_TAG) || other.CompareTag(Constants::VEHICLE_HEAD_TAG)) {
    if (auto* bone = other.gameObject().GetComponent<VehicleBone>()) {
      if (VehicleBase* vehicle = Vehicle.Get()) vehicle->OnCollidedWithAnotherVehicle(bone->Vehicle.Get());
    }
  }
}

}  // namespace OrvelGames::Vehicle
