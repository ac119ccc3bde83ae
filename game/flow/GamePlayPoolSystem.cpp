// The registry of in-game pool controllers.
#include "game/flow/GamePlayPoolSystem.hpp"

namespace OrvelGames::Systems::InGamePoolSystem {

void GamePlayPoolSystem::AddToPool(IDespawnablePoolController* poolManagerInstance) {
  if (poolManagerInstance == nullptr) return;
  poolSystemDictionary.try_emplace(typeid(*poolManagerInstance), poolManagerInstance);
}

void GamePlayPoolSystem::RemoveFromPool(IDespawnablePoolController* poolManagerInstance) {
  if (poolManagerInstance == nullptr) return;
  poolSystemDictionary.erase(typeid(*poolManagerInstance));
}

void GamePlayPoolSystem::DespawnAll() {
  // A controller's DespawnAll may disable controllers; walk a copy.
  const auto controllers = poolSystemDictionary;
  for (const auto& [type, controller] : controllers) controller->DespawnAll();
}

}  // namespace OrvelGames::Systems::InGamePoolSystem
