// EntranceBarrier: the pivoting bar at the front of a queue, opened when the front vehicle
// leaves and closed once it is wholly on the board.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace OrvelGames::Vehicle {

class EntranceBarrier : public engine::Component {
 public:
  engine::Ref<engine::Transform> bar;
  float openZRotation = -90.0f;   // degrees
  float closedZRotation = 0.0f;   // degrees
  float animTime = 0.35f;         // seconds

  void Open() { RotateBar(openZRotation); }
  void Close() { RotateBar(closedZRotation); }

 private:
  void RotateBar(float zRotation);
};

}  // namespace OrvelGames::Vehicle
