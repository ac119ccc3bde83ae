// PhysicsWorld: the Bullet collision world behind colliders and queries, and the contact pass
// that reports trigger enter / exit. Internal to engine/physics: it is the only header of the
// module that includes Bullet.
//
// Cost model. Scenery (colliders without a Rigidbody) and moving bodies sit in different
// broadphase filter groups, so scenery never pairs with scenery. Every moving body is a
// btPairCachingGhostObject whose own pair cache the broadphase keeps current, so a pass
// touches only what changed: transforms are compared by change stamp, only moved colliders
// get a new AABB, and the narrow phase runs only for the pairs of moved bodies (and of
// bodies near moved scenery).
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/physics/Physics.hpp"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Component;
class Transform;

// The physics side of one registered (active and enabled) collider.
struct PhysicsBody {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, cached for the per-pass scan
  std::uint64_t id = 0;  // the collider's instance id: orders contacts
  std::size_t index = 0;  // in PhysicsWorld::bodies
  std::unique_ptr<btConvexInternalShape> shape;
  std::unique_ptr<btCollisionObject> object;  // a btPairCachingGhostObject when `mover`
  bool sphere = false;  // the collider's shape: a sphere, or else a box
  bool mover = false;  // a Rigidbody on the collider's object or an ancestor
  bool trigger = false;
  bool queryOnly = false;  // reports no contacts: found by queries only
  std::uint64_t rigidbodyId = 0;  // instance id of that Rigidbody, 0 for none
  std::uint64_t rigidbodyEpoch = 0;
  std::uint64_t stamp = 0;  // transform change stamp of the synced pose
  Vector3 dimensions{-1.0f};  // world half extents (box) or radius in x (sphere)
  bool shapeChanged = false;
  bool dirty = false;  // contacts to re-evaluate in the next pass
  bool evaluating = false;
  std::vector<PhysicsBody*> touching;  // current contacts
};

class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The pass runs after the fixed-step tweens (order 0) that move things.
  static constexpr int kFixedOrder = 100;
  int fixedOrder() const override { return kFixedOrder; }
  void FixedStep(float) override { RunPass(); }

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void TriggerChanged(Collider& collider);
  void ContactsChanged(Collider& collider);
  void ShapeChanged(Collider& collider);
  // A Rigidbody appeared or went away: attached bodies are looked up again.
  void RigidbodiesChanged() { ++rigidbodyEpoch; }

  void SyncTransforms();
  void SyncTransform(const Collider& collider);
  void RunPass();

  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, QueryTriggers triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask);
  // The same into `result`, whose storage is reused: a warm query allocates nothing.
  void OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& result);

  std::size_t bodyCount() const { return bodies.size(); }
  int broadphasePairCount() { return broadphase.getOverlappingPairCache()->getNumOverlappingPairs(); }

 private:
  struct ContactEvent {
    bool enter;
    Collider* a;  // the lower instance id
    Collider* b;
  };

  void Sync(PhysicsBody& body);
  void UpdatePose(PhysicsBody& body);
  void Insert(PhysicsBody& body);
  void Rebuild(PhysicsBody& body);
  void MarkDirty(PhysicsBody& body);
  void MarkEvaluating(PhysicsBody& body);
  void CollectEvaluations(PhysicsBody& body);
  void Evaluate(PhysicsBody& mover);
  bool Touching(const PhysicsBody& a, const PhysicsBody& b, btBroadphasePair& pair);
  bool Touching(btBroadphasePair& pair);
  bool Touching(const btCollisionObject& object0, const btCollisionObject& object1, btCollisionAlgorithm*& algorithm);
  void Queue(bool enter, PhysicsBody& a, PhysicsBody& b);
  void Drain();
  void Send(bool enter, Collider& receiver, Collider& other);

  // Adds what the module allocates between the outermost entry and its return to
  // Allocations::physics; handlers called from Send are left out.
  class AllocationScope;
  class AllocationPause;
  int allocationDepth = 0;
  long long allocationStart = 0;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::vector<PhysicsBody*> dirtyBodies;
  std::vector<PhysicsBody*> evaluated;
  std::uint64_t rigidbodyEpoch = 1;

  // Scratch of one pass.
  std::vector<std::pair<PhysicsBody*, PhysicsBody*>> exits;
  std::vector<std::pair<PhysicsBody*, PhysicsBody*>> enters;
  std::vector<PhysicsBody*> found;
  std::vector<PhysicsBody*> overlapScratch;  // OverlapSphere's candidates
  btManifoldArray manifolds;

  // Contact events of the pass, dispatched in order; kept as a vector so that a steady game
  // reuses its storage instead of allocating per event.
  std::vector<ContactEvent> pending;
  std::vector<Ref<Component>> sendTargets;
  bool draining = false;
};

}  // namespace engine
