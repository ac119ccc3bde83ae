// GamePlayPoolSystem: knows every enabled in-game pool controller by its class (one per
// class, the first to register), finds a controller by class, and returns every clone of
// every controller to the pool in one call when a level unloads.
#pragma once

#include <map>
#include <typeindex>
#include <typeinfo>

#include "game/core/BaseSystem.hpp"
#include "game/flow/IDespawnablePoolController.hpp"

namespace OrvelGames::Systems::InGamePoolSystem {

class GamePlayPoolSystem : public BaseSystem<GamePlayPoolSystem> {
 public:
  // Does nothing when a controller of the same class is registered.
  void AddToPool(IDespawnablePoolController* poolManagerInstance);
  // Removes the entry of the instance's class, whichever controller it holds.
  void RemoveFromPool(IDespawnablePoolController* poolManagerInstance);

  template <class T>
  T* GetPoolManager() const {
    const auto found = poolSystemDictionary.find(typeid(T));
    return found == poolSystemDictionary.end() ? nullptr : dynamic_cast<T*>(found->second);
  }

  void DespawnAll();

 private:
  std::map<std::type_index, IDespawnablePoolController*> poolSystemDictionary;
};

}  // namespace OrvelGames::Systems::InGamePoolSystem
