// Spawning and removing a level's content.
#include "game/flow/LevelSpawnManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefab.hpp"

namespace OrvelGames::Levels {

void LevelSpawnManager::Spawn(Systems::Levels::Data::LevelData* data) {
  // Both checks come before anything is made, so a refused level leaves the references to earlier
  // content as they were.
  if (data == nullptr || data->LevelController == nullptr) {
    engine::Log::Error("Level '{}' has no content template", data == nullptr ? "" : data->ID());
    return;
  }
  engine::GameObject* root =
      engine::Instantiate(*data->LevelController, engine::Vector3(0.0f), engine::kIdentityRotation);
  // Both references are overwritten without destroying what they named, so earlier content must go
  // through Desapwn before the next Spawn.
  instantiated = root;
  instantiatedLevelController = root->GetComponent<CustomLevelController>();
}

void LevelSpawnManager::Desapwn() {
  if (instantiated) engine::DestroyImmediate(instantiated.Get());
  // Clearing the references makes a second Desapwn harmless.
  instantiated = nullptr;
  instantiatedLevelController = nullptr;
}

}  // namespace OrvelGames::Levels
