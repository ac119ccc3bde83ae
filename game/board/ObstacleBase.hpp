// ObstacleBase: a scene object that vehicles bump into (tagged "Obstacle"); it shakes when a
// vehicle reports hitting it. Barricade and GridObstacle are its two kinds.
#pragma once

#include "game/core/events/VehicleEvents.hpp"

#include "engine/core/Component.hpp"

namespace OrvelGames::Obstacles {

class ObstacleBase : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void HandleVehicleCollidedWithObstacle(const Vehicle::Events::VehicleCollidedWithObstacleEvent& e);
  void ShakeObstacle();
};

// A thin wall on one edge of a cell.
class Barricade : public ObstacleBase {};

// A block that fills a whole cell.
class GridObstacle : public ObstacleBase {};

}  // namespace OrvelGames::Obstacles
