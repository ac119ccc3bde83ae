// VehicleBone: marks a part of a vehicle's body that can touch things and reports its
// contacts with obstacles and other vehicles to the vehicle. VehicleHead marks the head.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace OrvelGames::Vehicle {

class VehicleBase;

class VehicleBone : public engine::Component {
 public:
  engine::Ref<VehicleBase> Vehicle;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace OrvelGames::Vehicle
