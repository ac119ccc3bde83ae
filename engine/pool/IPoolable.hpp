// IPoolable: spawn and despawn hooks of pooled objects. ObjectPool calls them on every
// component of the clone's tree that implements this interface (inactive children too):
// OnSpawned after the clone is placed and active, OnDespawned while it is still active,
// just before it goes back to the pool.
#pragma once

namespace engine {

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
};

}  // namespace engine
