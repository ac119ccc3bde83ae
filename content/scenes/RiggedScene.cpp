// Rigged scene: the board, the rigged bus at the foot of its first column, the showcase.
#include "content/scenes/RiggedScene.hpp"

#include "content/levels/LevelImporter.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/scenes/RiggedShowcase.hpp"
#include "content/templates/TemplateNames.hpp"

#include "game/board/GridManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"

#include <string>

namespace content::scenes {

void BuildRiggedScene() {
  BuildPuzzleScene();
  engine::GameObject::Create("RiggedShowcase")->AddComponent<RiggedShowcase>();
}

void SpawnRiggedShowcase(RiggedShowcase& showcase) {
  LevelFile level;
  level.id = "rigged";
  level.width = 5;
  level.height = 6;
  level.grid.assign(6, std::string(5, '.'));
  level.queues.assign(5, {});
  engine::GameObject* content = SpawnLevel(LevelImporter::Import(level), level);
  auto* board = content->GetComponentInChildren<OrvelGames::Grid::GridManager>();
  // The bus stands on column 1, its head on row 2, facing up the board.
  const engine::Vector3 head =
      board != nullptr ? board->transform().TransformPoint({1.0f, 0.0f, 2.0f}) : engine::Vector3(1.0f, 0.0f, 2.0f);
  engine::GameObject* bus = engine::Instantiate(*engine::PrefabRegistry::Find(templates::RIGGED_VEHICLE), head,
                                                engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), &content->transform());
  auto* vehicle = bus->GetComponent<OrvelGames::Vehicle::RiggedVehicle>();
  vehicle->HeadCoordinates->X = 1;
  vehicle->HeadCoordinates->Y = 2;
  showcase.vehicle = vehicle;
}

}  // namespace content::scenes
