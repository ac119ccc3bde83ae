// BaseInGamePoolController<T>: hands out pooled clones of templates whose root carries a T
// and remembers them, so that all of them go back to the pool when a level unloads. It is
// known to the GamePlayPoolSystem while enabled.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/GamePlayPoolSystem.hpp"
#include "game/flow/IDespawnablePoolController.hpp"

namespace OrvelGames::Systems::InGamePoolSystem {

template <class T>
class BaseInGamePoolController : public engine::Component, public IDespawnablePoolController {
 public:
  // The clones handed out and not returned, in spawn order.
  const std::vector<engine::Ref<T>>& SpawnedObjects() const { return spawnedObjects; }

  virtual void Initialize() { Orvel::GetSystem<GamePlayPoolSystem>()->AddToPool(this); }
  virtual void DeInitialize() {
    if (auto* system = Orvel::FindRegisteredSystem<GamePlayPoolSystem>()) system->RemoveFromPool(this);
  }

  virtual T* Spawn(const engine::Prefab& prefab, engine::Transform* parent, bool worldPositionStays) {
    return Keep(engine::ObjectPool::Instance().Spawn(prefab, parent, worldPositionStays));
  }
  virtual T* Spawn(const engine::Prefab& prefab, const engine::Vector3& position, const engine::Quaternion& rotation) {
    return Keep(engine::ObjectPool::Instance().Spawn(prefab, position, rotation));
  }
  // Only a clone this controller handed out is returned.
  virtual void Despawn(T* clone) {
    const auto found = std::find_if(spawnedObjects.begin(), spawnedObjects.end(),
                                    [clone](const engine::Ref<T>& kept) { return kept.Get() == clone; });
    if (clone == nullptr || found == spawnedObjects.end()) return;
    engine::ObjectPool::Instance().Despawn(&clone->gameObject());
    spawnedObjects.erase(found);
  }
  void DespawnAll() override {
    for (const engine::Ref<T>& clone : spawnedObjects) {
      if (clone) engine::ObjectPool::Instance().Despawn(&clone->gameObject());
    }
    spawnedObjects.clear();
  }

  void OnEnable() override { Initialize(); }
  void OnDisable() override { DeInitialize(); }

 private:
  T* Keep(engine::GameObject* clone) {
    T* component = clone == nullptr ? nullptr : clone->GetComponent<T>();
    if (component != nullptr) spawnedObjects.emplace_back(component);
    return component;
  }

  std::vector<engine::Ref<T>> spawnedObjects;
};

}  // namespace OrvelGames::Systems::InGamePoolSystem
