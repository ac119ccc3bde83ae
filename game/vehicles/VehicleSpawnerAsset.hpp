// VehicleSpawnerAsset: what one queue spawns: its vehicle templates, front first, and how
// SpawnVehicle picks among them.
#pragma once

#include "engine/core/Prefab.hpp"

#include <cstdint>
#include <vector>

namespace OrvelGames::Vehicle {

enum class VehicleSpawnType : std::int32_t { Randomized = 0, Ordered = 1 };

class VehicleSpawnerAsset {
 public:
  // Block-vehicle templates, front of the queue first.
  std::vector<const engine::Prefab*> vehiclePrefabs;
  VehicleSpawnType spawnType = VehicleSpawnType::Ordered;
  // Carried with the asset; nothing reads them.
  bool enableAutoSpawn = false;
  float autoSpawnDelay = 0.0f;
};

}  // namespace OrvelGames::Vehicle
