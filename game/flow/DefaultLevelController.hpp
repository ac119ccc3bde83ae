// DefaultLevelController: loads LevelData levels into entry 0 of the game scenes. Its
// content is made by every LevelDataSpawnController that was loaded and active when it was
// first needed; removing it also empties the in-game pools.
#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "game/flow/BaseLevel.hpp"
#include "game/flow/BaseLevelController.hpp"
#include "game/flow/ISpawnManager.hpp"

namespace OrvelGames::Systems::Levels::LevelController {

class DefaultLevelController : public BaseLevelController<Data::LevelData> {
 public:
  engine::Routine LoadLevelAssetsAndConfiguration() override;
  engine::Routine UnLoadLevelAssetsAndConfiguration() override;

 protected:
  const Scenes::SceneReference& sceneReference() const override;

 private:
  const std::vector<engine::Ref<Managers::LevelDataSpawnController>>& spawnControllers();

  bool spawnControllersFound = false;
  std::vector<engine::Ref<Managers::LevelDataSpawnController>> _spawnControllers;
};

}  // namespace OrvelGames::Systems::Levels::LevelController
