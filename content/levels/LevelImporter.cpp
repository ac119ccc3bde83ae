// Level import: board, cell kinds, spawners and their queues.
#include "content/levels/LevelImporter.hpp"

#include "content/templates/TemplateNames.hpp"

#include "game/board/GridManager.hpp"
#include "game/vehicles/VehicleSpawner.hpp"
#include "game/vehicles/VehicleSpawnerAsset.hpp"
#include "game/vehicles/VehicleSpawnerManager.hpp"

#include <memory>
#include <stdexcept>

namespace content {
namespace {

// A missing template is a mistake in the program's setup, not in a level file, hence logic_error
// and not LevelFileError.
const engine::Prefab& Template(std::string_view name) {
  const engine::Prefab* prefab = engine::PrefabRegistry::Find(name);
  if (prefab == nullptr) throw std::logic_error("template not registered: " + std::string(name));
  return *prefab;
}

}  // namespace

const engine::Prefab& LevelImporter::Import(const LevelFile& level) {
  // The builder keeps its own copy of the level, so the caller's may go away after Import returns.
  return engine::PrefabRegistry::Register(TemplateName(level),
                                          [level](engine::GameObject& root) { Build(root, level); });
}

void LevelImporter::Build(engine::GameObject& root, const LevelFile& level) {
  engine::GameObject* board = engine::GameObject::Create("GridManager", &root.transform());
  auto* gridManager = board->AddComponent<OrvelGames::Grid::GridManager>();
  gridManager->blockPrefab = &Template(templates::BLOCK);
  gridManager->width = level.width;
  gridManager->height = level.height;
  // BuildGrid takes no arguments, so the prefab and the size must be set before it; the blocks it
  // makes are then given their kinds below.
  gridManager->BuildGrid();
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) gridManager->Grid->GetBlock(x, y)->SetType(level.CellType(x, y));
  }

  engine::GameObject* spawners = engine::GameObject::Create("VehicleSpawnerManager", &root.transform());
  auto* spawnerManager = spawners->AddComponent<OrvelGames::Vehicle::VehicleSpawnerManager>();
  spawnerManager->spawnerPrefab = &Template(templates::VEHICLE_SPAWNER);
  spawnerManager->BuildSpawners();

  // Each spawner gets an asset of its own, filled from the queue of its column. Column must be a
  // valid index into level.queues, which Parse sizes to the width; a level put together by hand
  // must do the same.
  for (auto* spawner : spawners->GetComponentsInChildren<OrvelGames::Vehicle::VehicleSpawner>()) {
    auto asset = std::make_shared<OrvelGames::Vehicle::VehicleSpawnerAsset>();
    asset->spawnType = OrvelGames::Vehicle::VehicleSpawnType::Ordered;
    for (int length : level.queues[static_cast<std::size_t>(spawner->Column)]) {
      // The file's order, front first, is kept: a queue of [2, 3] adds the template for length 2
      // and then the one for 3.
      asset->vehiclePrefabs.push_back(&Template(templates::VehicleName(length)));
    }
    spawner->spawnData = std::move(asset);
  }
}

}  // namespace content
