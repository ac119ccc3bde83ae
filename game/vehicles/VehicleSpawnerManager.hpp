// VehicleSpawnerManager: lays out one spawner behind each bottom-row cell of the board
// while the level is made.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"

namespace OrvelGames::Vehicle {

class VehicleSpawnerManager : public engine::Component {
 public:
  const engine::Prefab* spawnerPrefab = nullptr;
  // Distance of the spawners behind the bottom row (world units).
  float spawnerMargin = 1.0f;

  void BuildSpawners();
  void Editor_BuildSpawners() { BuildSpawners(); }
};

}  // namespace OrvelGames::Vehicle
