// The win on a filled board.
#include "game/flow/CustomLevelController.hpp"

#include "game/core/EventManager.hpp"

namespace OrvelGames::Levels {

using Systems::EventSystem::EventManager;

// Turns a filled board into a won game. While the component is enabled it listens for progress
// changes, and a full one asks the game state system, looked up on first need and then kept, for
// the win.
Systems::GameStates::GameStateSystem* CustomLevelController::gameStateSystem() {
  if (_gameStateSystem == nullptr) _gameStateSystem = Systems::Orvel::GetSystem<Systems::GameStates::GameStateSystem>();
  return _gameStateSystem;
}

void CustomLevelController::OnEnable() { EventManager::RegisterHandler<&CustomLevelController::HandleProgressChanged>(this); }

void CustomLevelController::OnDisable() {
  EventManager::UnregisterHandler<&CustomLevelController::HandleProgressChanged>(this);
}

void CustomLevelController::HandleProgressChanged(const Events::ProgressChangedEvent& e) {
  // Exact equality: 0.999f does not win.
  if (e.FillProgress == 1.0f) gameStateSystem()->WinGame();
}

}  // namespace OrvelGames::Levels
