// PhysicsWorld: the Bullet collision world behind colliders and queries, and the contact pass
// that reports trigger enter / exit. Internal to engine/physics, as are the other headers of
// the module that include Bullet.
//
// Allocations. Once a level runs, a pass allocates nothing: Bullet's lists have room made
// up front (the reserved sizes below), the pass's own lists keep their storage, contacts
// with a sphere need no Bullet algorithm, and the broadphase tree's nodes are recycled by
// the allocator hook (BulletAllocations.hpp).
//
// Cost model. Scenery (colliders without a Rigidbody) and moving bodies sit in different
// broadphase filter groups, so scenery never pairs with scenery. Every moving body is a
// btPairCachingGhostObject whose own pair cache the broadphase keeps current, so a pass
// touches only what changed: the transforms of registered colliders are watched, and list
// themselves when they move, so only moved colliders get a new AABB, and the narrow phase runs only for the pairs of moved bodies (and of
// bodies near moved scenery).
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/SweepingBroadphase.hpp"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Component;
class Transform;

// A Bullet pair cache with room reserved up front. Bullet sizes a cache's hash table to the
// capacity of its pair array (a power of two) and grows both only when a pair is added to a
// full array, so both are grown here while the cache is still empty.
class ReservedPairCache final : public btHashedOverlappingPairCache {
 public:
  explicit ReservedPairCache(int pairs) { Reserve(*this, pairs); }
  // `cache` must hold no pairs; `pairs` is rounded up to a power of two.
  static void Reserve(btHashedOverlappingPairCache& cache, int pairs);
};

// The collision dispatcher with room for `manifolds` contact manifolds in its list.
class ReservedDispatcher final : public btCollisionDispatcher {
 public:
  ReservedDispatcher(btCollisionConfiguration* configuration, int manifolds) : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(manifolds);
  }
};

// The physics side of one registered (active and enabled) collider.
struct PhysicsBody {
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's; it watches for the world
  PhysicsBody* nextOnTransform = nullptr;  // the next body of the same transform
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
  std::uint64_t hierarchyStamp = 0;  // of the transform when the Rigidbody was looked up
  std::uint64_t stamp = 0;  // transform change stamp of the synced pose
  Vector3 dimensions{-1.0f};  // world half extents (box) or radius in x (sphere)
  bool unrotated = false;  // the world rotation is exactly the identity (most scenery)
  bool shapeChanged = false;
  bool dirty = false;  // contacts to re-evaluate in the next pass
  bool evaluating = false;
  bool kept = false;  // in PhysicsWorld::keptMoving
  std::uint64_t movedPass = 0;  // the pass that last synced a move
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
  // Room made up front so that play does not grow Bullet's lists: broadphase pairs of the
  // whole world, contact manifolds of box pairs, and the pairs of each moving body (whose
  // bounds reach ahead of it, over the cells it is about to cross, and whose pairs the
  // broadphase drops only some passes after the bounds part: up to 17 on shipped levels).
  static constexpr int RESERVED_PAIRS = 4096;
  static constexpr int RESERVED_MANIFOLDS = 256;
  static constexpr int RESERVED_MOVER_PAIRS = 32;
  // The least distance ahead of a moving body that the broadphase stretches its bounds, in
  // half extents along each axis it moves on; a fast body's reach further (SweepingBroadphase).
  // A body re-enters the tree and is tested against it only when it leaves those bounds: a
  // driving block does so every few frames instead of every pass, for a few more pairs that
  // the narrow phase turns down.
  static constexpr float PREDICTION = 1.0f;
  // Room in the per-pass lists.
  static constexpr std::size_t RESERVED_EVENTS = 256;
  // Passes for which a body that stopped stays in the broadphase's set of moving bodies (a
  // second at 240 passes a second). Left alone, the broadphase files a body as still after one
  // pass without a move, and a body that moves again leaves that tree at the cost of a removal,
  // an insertion and a search of both trees: a vehicle often moves again within moments of a
  // stop (its pose fix, a rewind, the next swipe).
  static constexpr std::uint64_t KEEP_MOVING_PASSES = 240;

  struct ContactEvent {
    bool enter;
    Collider* a;  // the lower instance id
    Collider* b;
  };

  void Sync(PhysicsBody& body);
  void KeepMoving();
  void Unlink(PhysicsBody& body);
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
  ReservedDispatcher dispatcher{&configuration, RESERVED_MANIFOLDS};
  ReservedPairCache pairCache{RESERVED_PAIRS};
  SweepingBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Watched transforms that changed since the last pass, each once; the first of a
  // transform's bodies is its watch data, the others chained from it.
  std::vector<Transform*> moved;
  std::uint64_t syncedEpoch = 0;  // the Rigidbody epoch every body was last synced with
  bool shapesChanged = false;     // some body's shape changed since the last scan
  std::vector<PhysicsBody*> dirtyBodies;
  std::vector<PhysicsBody*> evaluated;
  // Bodies that moved in the last KEEP_MOVING_PASSES passes, each once.
  std::vector<PhysicsBody*> keptMoving;
  std::uint64_t passes = 0;
  std::uint64_t rigidbodyEpoch = 1;

  // Scratch of one pass.
  std::vector<std::pair<PhysicsBody*, PhysicsBody*>> exits;
  std::vector<std::pair<PhysicsBody*, PhysicsBody*>> enters;
  std::vector<PhysicsBody*> found;
  std::vector<PhysicsBody*> partners;  // of a body being removed
  std::vector<PhysicsBody*> overlapScratch;  // OverlapSphere's candidates
  btManifoldArray manifolds;

  // Contact events of the pass, dispatched in order; kept as a vector so that a steady game
  // reuses its storage instead of allocating per event.
  std::vector<ContactEvent> pending;
  std::vector<Ref<Component>> sendTargets;
  bool draining = false;
};

}  // namespace engine
