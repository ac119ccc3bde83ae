// The bonus levels' scene.
#include "game/flow/BonusLevelController.hpp"

namespace OrvelGames::Systems::Levels::LevelController {

const Scenes::SceneReference& BonusLevelController::sceneReference() const {
  return FirstGameScene();
}

}  // namespace OrvelGames::Systems::Levels::LevelController
