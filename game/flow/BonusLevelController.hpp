// BonusLevelController: loads BonusLevelData levels into entry 0 of the game scenes; they
// bring no content of their own.
#pragma once

#include "game/flow/BaseLevel.hpp"
#include "game/flow/BaseLevelController.hpp"

namespace OrvelGames::Systems::Levels::LevelController {

class BonusLevelController : public BaseLevelController<Data::BonusLevelData> {
 protected:
  const Scenes::SceneReference& sceneReference() const override;
};

}  // namespace OrvelGames::Systems::Levels::LevelController
