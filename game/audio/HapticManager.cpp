// Subscription of the haptic listener.
#include "game/audio/HapticManager.hpp"

#include "game/core/EventManager.hpp"

namespace OrvelGames::Systems::Vibration {

using EventSystem::EventManager;

// Registers this component's two outcome handlers while it is enabled. OnDisable must mirror the
// list exactly, because the event manager is handed a plain pointer to this object. Both handlers
// are empty, so a win or loss changes nothing here.
void HapticManager::OnEnable() {
  EventManager::RegisterHandler<&HapticManager::OnGameWon>(this);
  EventManager::RegisterHandler<&HapticManager::OnGameFailed>(this);
}

void HapticManager::OnDisable() {
  EventManager::UnregisterHandler<&HapticManager::OnGameWon>(this);
  EventManager::UnregisterHandler<&HapticManager::OnGameFailed>(this);
}

void HapticManager::OnGameWon(const GameStates::Events::GameWonEvent&) {}

void HapticManager::OnGameFailed(const GameStates::Events::GameFailedEvent&) {}

}  // namespace OrvelGames::Systems::Vibration
