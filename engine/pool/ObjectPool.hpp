// ObjectPool: clones of prefabs kept for reuse. There is one pool per prefab name, made on
// first use. Spawn takes a waiting clone (or builds a new one) and places it exactly as
// Instantiate would place a fresh one: the pose the prefab builder gave the root, under a
// parent (as a world pose with worldPositionStays, else as a local one) or at a position
// and rotation; then the clone is active and its IPoolable hooks run. Despawn returns a
// clone at once: hooks, deactivation, and it waits under the pool's container in the
// persistent scene, so it survives scene changes until Clear destroys it.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/math/Math.hpp"
#include "engine/pool/IPoolable.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class ObjectPool final : public Subsystem {
 public:
  static ObjectPool& Instance();

  GameObject* Spawn(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
  GameObject* Spawn(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);
  // False, changing nothing, for null or destroyed objects, clones already in their pool and
  // objects no pool made (those are reported in the log).
  bool Despawn(GameObject* clone);
  bool IsSpawned(const GameObject* object) const;

  // Despawns the prefab's (or every pool's) spawned clones, in spawn order.
  void DespawnAll(const Prefab& prefab);
  void DespawnAll();
  // Destroys the clones waiting in the prefab's (or every) pool; spawned ones may still return.
  // The count of clones destroyed.
  std::size_t Clear(const Prefab& prefab);
  std::size_t Clear();

  std::size_t SpawnedCount(const Prefab& prefab) const;
  std::size_t WaitingCount(const Prefab& prefab) const;

  ObjectPool();
  ~ObjectPool() override;

 private:
  struct Pool;
  class Member;

  Pool& PoolFor(const Prefab& prefab);
  const Pool* FindPool(std::string_view name) const;
  GameObject* Acquire(const Prefab& prefab, Transform* parent, bool worldPositionStays,
                      const std::optional<std::pair<Vector3, Quaternion>>& pose);
  Transform& Container(Pool& pool);
  void DespawnAll(Pool& pool);
  std::size_t Clear(Pool& pool);

  std::map<std::string, std::unique_ptr<Pool>, std::less<>> pools;
};

}  // namespace engine
