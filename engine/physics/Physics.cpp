// Physics queries, served by the physics world of the running engine.
#include "engine/physics/Physics.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

// Forwards each query or sync to the running engine's PhysicsWorld and keeps no state of its own.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, QueryTriggers triggers) {
  return Engine::Instance().Get<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  return Engine::Instance().Get<PhysicsWorld>().OverlapSphere(center, radius, layerMask);
}

// Earlier contents of result are dropped even when a negative or NaN radius ends the query early.
void Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& result) {
  Engine::Instance().Get<PhysicsWorld>().OverlapSphere(center, radius, layerMask, result);
}

void Physics::SyncTransforms() { Engine::Instance().Get<PhysicsWorld>().SyncTransforms(); }

// The transform stays on the world's moved list; the next full sync skips the body if its stamps
// still match.
void Physics::SyncTransform(const Collider& collider) { Engine::Instance().Get<PhysicsWorld>().SyncTransform(collider); }

}  // namespace engine
