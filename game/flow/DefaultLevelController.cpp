// Spawning and removing a LevelData level's content.
#include "game/flow/DefaultLevelController.hpp"

#include "engine/core/Objects.hpp"
#include "game/flow/GamePlayPoolSystem.hpp"

namespace OrvelGames::Systems::Levels::LevelController {

// Fills and empties a level through the spawn controllers found in the loaded scenes. Loading and
// unloading walk the same list, which is searched for once and then kept.
const Scenes::SceneReference& DefaultLevelController::sceneReference() const {
  return FirstGameScene();
}

const std::vector<engine::Ref<Managers::LevelDataSpawnController>>& DefaultLevelController::spawnControllers() {
  if (!spawnControllersFound) {
    // Set before the search, so that finding no controllers also counts as an answer and the
    // search is not repeated.
    spawnControllersFound = true;
    for (auto* controller : engine::FindObjectsOfType<Managers::LevelDataSpawnController>()) {
      _spawnControllers.emplace_back(controller);
    }
  }
  return _spawnControllers;
}

engine::Routine DefaultLevelController::LoadLevelAssetsAndConfiguration() {
  for (const auto& controller : spawnControllers()) {
    if (controller) controller->Spawn(currentLevel);
  }
  co_await engine::NextFrame{};
}

engine::Routine DefaultLevelController::UnLoadLevelAssetsAndConfiguration() {
  for (const auto& controller : spawnControllers()) {
    if (controller) controller->Desapwn();
  }
  // Done before the routine ends, because the load that awaits it cleans memory next.
  Orvel::GetSystem<InGamePoolSystem::GamePlayPoolSystem>()->DespawnAll();
  co_await engine::NextFrame{};
}

}  // namespace OrvelGames::Systems::Levels::LevelController
