// Spawner layout behind the board's bottom row.
#include "game/vehicles/VehicleSpawnerManager.hpp"

#include "game/board/Constants.hpp"
#include "game/board/GridManager.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"

#include <fmt/format.h>

#include <string>

namespace OrvelGames::Vehicle {

// Rebuilds the row of vehicle spawners from the board: a holder left by an earlier call is
// destroyed, a new one is made under this object, and each cell from GetBottomBlocks gets a
// spawner that carries the cell's column. The grid is searched for from this object's parent, so
// both must sit under the same level root. Without a grid or a prefab it stops after the old
// spawners are gone and leaves the new holder empty.
void VehicleSpawnerManager::BuildSpawners() {
  engine::Transform& self = transform();
  if (engine::Transform* old = self.Find(Constants::VEHICLE_SPAWNERS_PARENT_NAME)) {
    engine::DestroyImmediate(&old->gameObject());
  }
  engine::GameObject* parent =
      engine::GameObject::Create(std::string(Constants::VEHICLE_SPAWNERS_PARENT_NAME), &self);
  parent->transform().SetLocalPosition(engine::Vectors::zero);

  Grid::GridManager* gridManager = nullptr;
  if (engine::Transform* levelRoot = self.parent()) {
    gridManager = levelRoot->gameObject().GetComponentInChildren<Grid::GridManager>();
  }
  if (gridManager == nullptr || spawnerPrefab == nullptr) return;

  for (const auto& cell : gridManager->Grid->GetBottomBlocks()) {
    engine::GameObject* spawnerObject = engine::Instantiate(*spawnerPrefab, &self, false);
    auto* spawner = spawnerObject->GetComponent<VehicleSpawner>();
    spawner->Column = cell->Coordinates->X;
    spawnerObject->transform().SetPosition(cell->WorldPosition() +
                                           engine::Vectors::back * spawnerMargin);
    spawnerObject->transform().SetParent(&parent->transform(), true);
    // Names count from one: the cell with X 0 passes 1 to the format.
    spawnerObject->SetName(
        fmt::format(fmt::runtime(Constants::VEHICLE_SPAWNER_NAME_FORMAT), cell->Coordinates->X + 1));
  }
}

}  // namespace OrvelGames::Vehicle
