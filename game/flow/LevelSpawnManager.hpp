// LevelSpawnManager: makes a LevelData level's content (its template, at the world origin in
// the active scene) and destroys it at once when asked.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/flow/CustomLevelController.hpp"
#include "game/flow/ISpawnManager.hpp"

namespace OrvelGames::Levels {

class LevelSpawnManager : public Systems::Levels::Managers::LevelDataSpawnController {
 public:
  engine::Ref<CustomLevelController> instantiatedLevelController;

  void Spawn(Systems::Levels::Data::LevelData* data) override;
  void Desapwn() override;

 private:
  // The content's root, removed even when its template lacks a CustomLevelController.
  engine::Ref<engine::GameObject> instantiated;
};

}  // namespace OrvelGames::Levels
