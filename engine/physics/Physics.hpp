// Physics: ray casts and overlap queries against the active colliders.
// Queries see the poses of the last physics pass (which runs in every fixed sub-step); after
// moving objects within a frame, call SyncTransforms() first.
#pragma once

#include "engine/math/Geometry.hpp"

#include <vector>

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;  // valid until that collider is destroyed
  Vector3 point{0.0f};           // world position of the hit
  Vector3 normal{0.0f};          // unit surface normal at the hit
  float distance = 0.0f;         // from the ray's origin, in world units
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

class Physics {
 public:
  // Layer masks: bit n selects layer n (0-31).
  static constexpr int AllLayers = ~0;

  // Nearest collider on `ray` within `maxDistance` (world units) on the layers of
  // `layerMask`. The ray's direction need not be unit length. False, and `hit` untouched,
  // when nothing is hit (or the ray or distance is degenerate).
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggers triggers = QueryTriggers::Collide);

  // Colliders (triggers included) on the layers of `layerMask` that overlap or touch the
  // sphere, in ascending instance-id order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers);
  // The same into `result`, whose storage is reused: a warm query allocates nothing.
  static void OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& result);

  // Brings every collider to its transform's current pose now. Contacts are still reported
  // by the next physics pass.
  static void SyncTransforms();
  // The same for one collider: what queries near it need after it alone has moved.
  static void SyncTransform(const Collider& collider);
};

}  // namespace engine
