// Subscription of the haptic listener.
#include "game/audio/HapticManager.hpp"

#include "game/core/EventManager.hpp"

namespace OrvelGames::Systems::Vibration {

using EventSystem::EventManager;

void HapticManager::OnEnable() {
  EventManager::RegisterHandler(this, &HapticManager::OnGameWon);
  EventManager::RegisterHandler(this, &HapticManager::OnGameFailed);
}

void HapticManager::OnDisable() {
  EventManager::UnregisterHandler(this, &HapticManager::OnGameWon);
  EventManager::UnregisterHandler(this, &HapticManager::OnGameFailed);
}

void HapticManager::OnGameWon(const GameStates::Events::GameWonEvent&) {}

void HapticManager::OnGameFailed(const GameStates::Events::GameFailedEvent&) {}

}  // namespace OrvelGames::Systems::Vibration
