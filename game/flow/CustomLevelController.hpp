// CustomLevelController: sits on the root of each level's content and wins the game when the
// board reports a fill progress of exactly 1.
#pragma once

#include "game/core/events/ProgressEvents.hpp"
#include "game/flow/DefaultLevelController.hpp"
#include "game/flow/GameStateSystem.hpp"

namespace OrvelGames::Levels {

class CustomLevelController : public Systems::Levels::LevelController::DefaultLevelController {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void HandleProgressChanged(const Events::ProgressChangedEvent& e);

 private:
  Systems::GameStates::GameStateSystem* gameStateSystem();

  Systems::GameStates::GameStateSystem* _gameStateSystem = nullptr;
};

}  // namespace OrvelGames::Levels
