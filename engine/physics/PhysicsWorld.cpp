// The collision world, the contact pass and the queries.
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Allocations.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BulletAllocations.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shapes closer than this count as touching (world units); absorbs rounding at exact contact.
constexpr float kTouchTolerance = 1e-4f;
// Collision margin of boxes (world units): ray casts see their edges rounded by it. Reduced
// for thin boxes so it stays inside them.
constexpr float kBoxMargin = 0.001f;
// Contacts a body is given room for when it is added: a cell touched by a vehicle or two.
constexpr std::size_t TYPICAL_CONTACTS = 8;
// Longest ray cast (world units); longer rays are cut to it.
constexpr float kMaxRayDistance = 1e6f;

// Broadphase filter groups. A pair exists only if each side's group is in the other's mask:
// scenery never meets scenery, and two solid (non-trigger) colliders never meet.
enum Filter : int {
  kQuery = btBroadphaseProxy::DefaultFilter,  // ray casts and overlap tests
  kStaticSolid = 1 << 1,
  kStaticTrigger = 1 << 2,
  kMoverSolid = 1 << 3,
  kMoverTrigger = 1 << 4,
  kQueryOnly = 1 << 5,  // meets nothing but queries
};
constexpr int kPairingGroups = kStaticSolid | kStaticTrigger | kMoverSolid | kMoverTrigger;

int GroupOf(const PhysicsBody& b) {
  if (b.queryOnly) return kQueryOnly;
  if (b.mover) return b.trigger ? kMoverTrigger : kMoverSolid;
  return b.trigger ? kStaticTrigger : kStaticSolid;
}

int MaskOf(const PhysicsBody& b) {
  switch (GroupOf(b)) {
    case kStaticSolid: return kQuery | kMoverTrigger;
    case kStaticTrigger: return kQuery | kMoverSolid | kMoverTrigger;
    case kMoverSolid: return kQuery | kStaticTrigger | kMoverTrigger;
    case kQueryOnly: return kQuery;
    default: return kQuery | kStaticSolid | kStaticTrigger | kMoverSolid | kMoverTrigger;
  }
}

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

PhysicsBody& BodyOf(const btCollisionObject* object) { return *static_cast<PhysicsBody*>(object->getUserPointer()); }

bool OnLayers(const PhysicsBody& body, int layerMask) {
  const int layer = body.collider->gameObject().layer();
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Distance from `point` to the body's shape as Bullet sees it (0 inside): a sphere, or a box
// whose inner box is rounded by its collision margin.
float DistanceTo(const Vector3& point, const PhysicsBody& body) {
  const btTransform& pose = body.object->getWorldTransform();
  const Vector3 offset = point - FromBullet(pose.getOrigin());
  if (body.sphere) return std::max(glm::length(offset) - body.dimensions.x, 0.0f);
  // Turning by the identity would give back `offset` bit for bit.
  Vector3 local = offset;
  if (!body.unrotated) {
    const btQuaternion r = pose.getRotation();
    local = glm::inverse(Quaternion(r.w(), r.x(), r.y(), r.z())) * offset;
  }
  const float margin = body.shape->getMargin();
  const Vector3 inner = body.dimensions - Vector3(margin);
  return std::max(glm::length(local - glm::clamp(local, -inner, inner)) - margin, 0.0f);
}

bool ByIds(const std::pair<PhysicsBody*, PhysicsBody*>& x, const std::pair<PhysicsBody*, PhysicsBody*>& y) {
  return x.first->id != y.first->id ? x.first->id < y.first->id : x.second->id < y.second->id;
}

std::pair<PhysicsBody*, PhysicsBody*> Ordered(PhysicsBody* a, PhysicsBody* b) {
  return a->id < b->id ? std::pair{a, b} : std::pair{b, a};
}

bool Contains(const std::vector<PhysicsBody*>& list, const PhysicsBody* body) {
  return std::find(list.begin(), list.end(), body) != list.end();
}

void Erase(std::vector<PhysicsBody*>& list, const PhysicsBody* body) {
  const auto it = std::find(list.begin(), list.end(), body);
  if (it != list.end()) list.erase(it);
}

}  // namespace

class PhysicsWorld::AllocationScope {
 public:
  explicit AllocationScope(PhysicsWorld& physics) : physics(physics) {
    if (physics.allocationDepth++ == 0) physics.allocationStart = Allocations::threadCount();
  }
  ~AllocationScope() {
    if (--physics.allocationDepth == 0) {
      Allocations::physics.fetch_add(Allocations::threadCount() - physics.allocationStart, std::memory_order_relaxed);
    }
  }
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;

 private:
  PhysicsWorld& physics;
};

// Closes the open scopes for the length of a handler call and reopens them after it.
class PhysicsWorld::AllocationPause {
 public:
  explicit AllocationPause(PhysicsWorld& physics) : physics(physics), depth(physics.allocationDepth) {
    if (depth == 0) return;
    Allocations::physics.fetch_add(Allocations::threadCount() - physics.allocationStart, std::memory_order_relaxed);
    physics.allocationDepth = 0;
  }
  ~AllocationPause() {
    if (depth == 0) return;
    physics.allocationDepth = depth;
    physics.allocationStart = Allocations::threadCount();
  }
  AllocationPause(const AllocationPause&) = delete;
  AllocationPause& operator=(const AllocationPause&) = delete;

 private:
  PhysicsWorld& physics;
  int depth;
};

void ReservedPairCache::Reserve(btHashedOverlappingPairCache& cache, int pairs) {
  int capacity = 1;
  while (capacity < pairs) capacity *= 2;
  if (cache.getNumOverlappingPairs() != 0 || cache.getOverlappingPairArray().capacity() >= capacity) return;
  // The tables are protected members of the base; a member pointer named through this class
  // reaches them in any cache.
  btAlignedObjectArray<int> btHashedOverlappingPairCache::*const table = &ReservedPairCache::m_hashTable;
  btAlignedObjectArray<int> btHashedOverlappingPairCache::*const next = &ReservedPairCache::m_next;
  cache.getOverlappingPairArray().reserve(capacity);
  const int empty = static_cast<int>(BT_NULL_PAIR);
  for (int i = 0; i < (cache.*table).size(); ++i) (cache.*table)[i] = empty;
  (cache.*table).resize(capacity, empty);
  (cache.*next).resize(capacity, empty);
}

PhysicsWorld::PhysicsWorld() : broadphase(&pairCache, kPairingGroups) {
  CountBulletAllocations();
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  // Bodies filed as still are re-balanced one leaf per pass, not 1 % of them: every start or
  // stop of a move files some, and re-balancing the whole board each time cost more than the
  // balance saves in its queries.
  broadphase.m_fupdates = 0;
  broadphase.setVelocityPrediction(PREDICTION);
  // The first ray test, and the first overlap pass of a moved body, would size their stacks.
  for (int i = 0; i < broadphase.m_rayTestStacks.size(); ++i)
    broadphase.m_rayTestStacks[i].reserve(btDbvt::DOUBLE_STACKSIZE);
  for (btDbvt& set : broadphase.m_sets) set.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
  for (auto* list : {&exits, &enters}) list->reserve(RESERVED_EVENTS);
  for (auto* list : {&found, &partners, &overlapScratch}) list->reserve(RESERVED_EVENTS);
  pending.reserve(RESERVED_EVENTS);
  sendTargets.reserve(RESERVED_EVENTS);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& body : bodies) {
    body->transform->Unwatch();
    world.removeCollisionObject(body->object.get());
    body->collider->body = nullptr;
  }
}

// ---- registration -----------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  const AllocationScope counted(*this);
  if (collider.body != nullptr) return;
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& body = *owned;
  body.collider = &collider;
  body.transform = &collider.transform();
  body.id = collider.GetInstanceID();
  body.index = bodies.size();
  body.trigger = collider.isTrigger();
  body.queryOnly = !collider.reportsContacts();
  const Rigidbody* rigidbody = collider.attachedRigidbody();
  body.rigidbodyId = rigidbody != nullptr ? rigidbody->GetInstanceID() : 0;
  body.mover = rigidbody != nullptr;
  body.rigidbodyEpoch = rigidbodyEpoch;
  body.hierarchyStamp = body.transform->hierarchyStamp();
  body.sphere = collider.shape == Collider::Shape::Sphere;
  if (body.sphere) {
    body.shape = std::make_unique<btSphereShape>(0.5f);
  } else {
    body.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  }
  collider.body = &body;
  // Room for the contacts a body usually has, so a contact starting in play allocates nothing.
  body.touching.reserve(TYPICAL_CONTACTS);
  bodies.push_back(std::move(owned));
  // Each body (and so each watched transform) is at most once in these lists.
  for (auto* list : {&dirtyBodies, &evaluated, &keptMoving}) {
    if (list->capacity() < bodies.capacity()) list->reserve(bodies.capacity());
  }
  if (moved.capacity() < bodies.capacity()) moved.reserve(bodies.capacity());
  body.nextOnTransform = static_cast<PhysicsBody*>(body.transform->watchData());
  body.transform->Watch(moved, &body);
  Insert(body);
  MarkDirty(body);
}

void PhysicsWorld::Remove(Collider& collider) {
  const AllocationScope counted(*this);
  PhysicsBody* body = collider.body;
  if (body == nullptr) return;
  partners.assign(body->touching.begin(), body->touching.end());
  std::sort(partners.begin(), partners.end(), [](const PhysicsBody* x, const PhysicsBody* y) { return x->id < y->id; });
  for (PhysicsBody* partner : partners) Queue(false, *body, *partner);

  if (body->dirty) Erase(dirtyBodies, body);
  if (body->kept) Erase(keptMoving, body);
  Unlink(*body);
  world.removeCollisionObject(body->object.get());
  collider.body = nullptr;
  const std::size_t index = body->index;
  if (index + 1 != bodies.size()) {
    std::swap(bodies[index], bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
  Drain();
}

// Takes the body out of its transform's chain; a transform left without bodies is no longer
// watched.
void PhysicsWorld::Unlink(PhysicsBody& body) {
  Transform& t = *body.transform;
  auto* first = static_cast<PhysicsBody*>(t.watchData());
  if (first == &body) {
    first = body.nextOnTransform;
  } else {
    PhysicsBody* before = first;
    while (before->nextOnTransform != &body) before = before->nextOnTransform;
    before->nextOnTransform = body.nextOnTransform;
  }
  body.nextOnTransform = nullptr;
  if (first == nullptr) {
    t.Unwatch();
  } else {
    t.Watch(moved, first);
  }
}

void PhysicsWorld::TriggerChanged(Collider& collider) {
  const AllocationScope counted(*this);
  PhysicsBody* body = collider.body;
  if (body == nullptr || body->trigger == collider.isTrigger()) return;
  body->trigger = collider.isTrigger();
  Rebuild(*body);
}

void PhysicsWorld::ContactsChanged(Collider& collider) {
  const AllocationScope counted(*this);
  PhysicsBody* body = collider.body;
  if (body == nullptr || body->queryOnly == !collider.reportsContacts()) return;
  body->queryOnly = !collider.reportsContacts();
  Rebuild(*body);
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  if (collider.body == nullptr) return;
  collider.body->shapeChanged = true;
  shapesChanged = true;
}

// Creates the Bullet object of the body's kind at the transform's pose and adds it to the world.
void PhysicsWorld::Insert(PhysicsBody& body) {
  const bool isGhost = body.object != nullptr && body.object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
  if (body.object == nullptr || isGhost != body.mover) {
    if (body.mover) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      ReservedPairCache::Reserve(*ghost->getOverlappingPairCache(), RESERVED_MOVER_PAIRS);
      ghost->getOverlappingPairs().reserve(RESERVED_MOVER_PAIRS);
      body.object = std::move(ghost);
    } else {
      body.object = std::make_unique<btCollisionObject>();
    }
    body.object->setCollisionShape(body.shape.get());
    body.object->setUserPointer(&body);
  }
  body.stamp = body.transform->changeStamp();
  UpdatePose(body);
  body.shapeChanged = false;
  world.addCollisionObject(body.object.get(), GroupOf(body), MaskOf(body));
}

// Takes the body out of the broadphase and puts it back with its current kind and filter;
// its contacts are kept and re-evaluated by the next pass.
void PhysicsWorld::Rebuild(PhysicsBody& body) {
  world.removeCollisionObject(body.object.get());
  Insert(body);
  MarkDirty(body);
}

void PhysicsWorld::UpdatePose(PhysicsBody& body) {
  const Transform& t = *body.transform;
  const Vector3 scale = glm::abs(t.lossyScale());
  Vector3 center;
  Vector3 dimensions;
  if (body.collider->shape == Collider::Shape::Box) {
    const auto& box = static_cast<const BoxCollider&>(*body.collider);
    center = t.TransformPoint(box.center());
    dimensions = glm::abs(box.size() * scale) * 0.5f;
  } else {
    const auto& sphere = static_cast<const SphereCollider&>(*body.collider);
    center = t.TransformPoint(sphere.center());
    dimensions = Vector3(sphere.worldRadius(), 0.0f, 0.0f);
  }
  if (dimensions != body.dimensions) {
    body.dimensions = dimensions;
    if (body.collider->shape == Collider::Shape::Box) {
      const float margin = std::min(kBoxMargin, 0.5f * std::min({dimensions.x, dimensions.y, dimensions.z}));
      body.shape->setMargin(margin);
      body.shape->setImplicitShapeDimensions(ToBullet(dimensions - Vector3(margin)));
    } else {
      static_cast<btSphereShape&>(*body.shape).setUnscaledRadius(dimensions.x);
    }
  }
  const Quaternion r = t.rotation();
  body.unrotated = r == kIdentityRotation;
  body.object->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBullet(center)));
}

void PhysicsWorld::MarkDirty(PhysicsBody& body) {
  if (body.dirty) return;
  body.dirty = true;
  dirtyBodies.push_back(&body);
}

// ---- synchronisation --------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  const AllocationScope counted(*this);
  // A changed shape or set of Rigidbodies needs every body looked at; otherwise only moved ones.
  const bool everyBody = shapesChanged || syncedEpoch != rigidbodyEpoch;
  shapesChanged = false;
  syncedEpoch = rigidbodyEpoch;
  if (everyBody) {
    for (const auto& body : bodies) Sync(*body);
  } else {
    // Syncing reads transforms and changes none, so the list stays as it is meanwhile.
    for (Transform* t : moved) {
      for (auto* body = static_cast<PhysicsBody*>(t->watchData()); body != nullptr; body = body->nextOnTransform) Sync(*body);
    }
  }
  for (Transform* t : moved) t->Unlist();
  moved.clear();
}

void PhysicsWorld::SyncTransform(const Collider& collider) {
  const AllocationScope counted(*this);
  if (collider.body != nullptr) Sync(*collider.body);
}

void PhysicsWorld::Sync(PhysicsBody& body) {
  const Transform& t = *body.transform;
  const bool moved = t.changeStamp() != body.stamp;
  const bool rigidbodiesChanged = body.rigidbodyEpoch != rigidbodyEpoch;
  if (!moved && !rigidbodiesChanged && !body.shapeChanged) return;

  // The attached Rigidbody is looked up again when the set of Rigidbodies or the chain of
  // ancestors changed; a move alone keeps it.
  bool rebuild = false;
  if (rigidbodiesChanged || t.hierarchyStamp() != body.hierarchyStamp) {
    body.rigidbodyEpoch = rigidbodyEpoch;
    body.hierarchyStamp = t.hierarchyStamp();
    const Rigidbody* rigidbody = body.collider->attachedRigidbody();
    const std::uint64_t id = rigidbody != nullptr ? rigidbody->GetInstanceID() : 0;
    if (id != body.rigidbodyId) {
      body.rigidbodyId = id;
      rebuild = body.mover != (id != 0);
      body.mover = id != 0;
      MarkDirty(body);
    }
  }
  if (rebuild) {
    Rebuild(body);
    return;
  }
  if (moved || body.shapeChanged) {
    body.stamp = t.changeStamp();
    body.shapeChanged = false;
    UpdatePose(body);
    world.updateSingleAabb(body.object.get());
    MarkDirty(body);
    body.movedPass = passes;
    if (!body.kept) {
      body.kept = true;
      keptMoving.push_back(&body);
    }
  }
}

// Bodies that moved lately and not in this pass are given their bounds again, unchanged: the
// broadphase then keeps them in its moving set, and does no work for them beyond that.
void PhysicsWorld::KeepMoving() {
  for (std::size_t i = 0; i < keptMoving.size();) {
    PhysicsBody& body = *keptMoving[i];
    if (passes - body.movedPass > KEEP_MOVING_PASSES) {
      body.kept = false;
      keptMoving[i] = keptMoving.back();
      keptMoving.pop_back();
      continue;
    }
    btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
    if (body.movedPass != passes && proxy != nullptr) {
      // Unchanged bounds lie inside the leaf, so Bullet's own update does all there is to do.
      broadphase.btDbvtBroadphase::setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
    }
    ++i;
  }
}

// ---- the contact pass -------------------------------------------------------------------

void PhysicsWorld::RunPass() {
  const AllocationScope counted(*this);
  ++passes;
  SyncTransforms();
  KeepMoving();
  for (std::size_t i = 0; i < dirtyBodies.size(); ++i) CollectEvaluations(*dirtyBodies[i]);
  // Lets the broadphase drop pairs whose bounds have parted.
  broadphase.calculateOverlappingPairs(&dispatcher);
  for (PhysicsBody* mover : evaluated) Evaluate(*mover);

  for (PhysicsBody* body : dirtyBodies) body->dirty = false;
  dirtyBodies.clear();
  for (PhysicsBody* body : evaluated) body->evaluating = false;
  evaluated.clear();

  // Exits first, so a receiver that one collider leaves as another enters it in the same
  // pass ends up touched; within each group, in the order of the pairs' instance ids.
  std::sort(exits.begin(), exits.end(), ByIds);
  exits.erase(std::unique(exits.begin(), exits.end()), exits.end());
  std::sort(enters.begin(), enters.end(), ByIds);
  for (auto& [a, b] : exits) Queue(false, *a, *b);
  for (auto& [a, b] : enters) Queue(true, *a, *b);
  exits.clear();
  enters.clear();
  Drain();
}

void PhysicsWorld::MarkEvaluating(PhysicsBody& body) {
  if (body.evaluating) return;
  body.evaluating = true;
  evaluated.push_back(&body);
}

// A changed body needs its pairs looked at: a moving body through its own pair cache;
// scenery through the moving bodies near it or touching it.
void PhysicsWorld::CollectEvaluations(PhysicsBody& body) {
  if (body.queryOnly) return;  // it has no pairs to look at
  if (body.mover) {
    MarkEvaluating(body);
  } else {
    struct Near final : btBroadphaseAabbCallback {
      PhysicsWorld* physics = nullptr;
      bool process(const btBroadphaseProxy* proxy) override {
        PhysicsBody& other = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (other.mover) physics->MarkEvaluating(other);
        return true;
      }
    } nearby;
    nearby.physics = this;
    btVector3 lo, hi;
    body.object->getCollisionShape()->getAabb(body.object->getWorldTransform(), lo, hi);
    broadphase.aabbTest(lo, hi, nearby);
  }
  for (PhysicsBody* partner : body.touching) {
    if (partner->mover) {
      MarkEvaluating(*partner);
    } else if (!body.mover) {
      exits.push_back(Ordered(&body, partner));  // both are scenery now
    }
  }
}

// The contacts of one moving body, from its pair cache. A pair of two bodies that are both
// evaluated is decided once, by the one with the lower id.
void PhysicsWorld::Evaluate(PhysicsBody& mover) {
  auto* ghost = static_cast<btPairCachingGhostObject*>(mover.object.get());
  btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
  found.clear();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsBody& other = BodyOf(object0 == ghost ? object1 : object0);
    if (other.evaluating && other.id < mover.id) continue;
    if (other.rigidbodyId != 0 && other.rigidbodyId == mover.rigidbodyId) continue;  // one body
    if (Touching(mover, other, pair)) found.push_back(&other);
  }
  for (PhysicsBody* partner : mover.touching) {
    if (partner->evaluating && partner->id < mover.id) continue;
    if (!Contains(found, partner)) exits.push_back(Ordered(&mover, partner));
  }
  for (PhysicsBody* other : found) {
    if (!Contains(mover.touching, other)) enters.push_back(Ordered(&mover, other));
  }
}

// A sphere against anything has a closed form; two boxes go through Bullet's algorithm.
bool PhysicsWorld::Touching(const PhysicsBody& a, const PhysicsBody& b, btBroadphasePair& pair) {
  if (!a.sphere && !b.sphere) return Touching(pair);
  const PhysicsBody& sphere = a.sphere ? a : b;
  const Vector3 center = FromBullet(sphere.object->getWorldTransform().getOrigin());
  return DistanceTo(center, a.sphere ? b : a) <= sphere.dimensions.x + kTouchTolerance;
}

bool PhysicsWorld::Touching(btBroadphasePair& pair) {
  const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  return Touching(*object0, *object1, pair.m_algorithm);
}

// The narrow phase of one pair with the exact algorithm of its two shapes; `algorithm` is
// created on first use and kept by the caller.
bool PhysicsWorld::Touching(const btCollisionObject& object0, const btCollisionObject& object1,
                            btCollisionAlgorithm*& algorithm) {
  const btCollisionObjectWrapper wrap0(nullptr, object0.getCollisionShape(), &object0, object0.getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper wrap1(nullptr, object1.getCollisionShape(), &object1, object1.getWorldTransform(), -1, -1);
  if (algorithm == nullptr) {
    algorithm = dispatcher.findAlgorithm(&wrap0, &wrap1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  } else {
    // Only this pass's points count: persistent points from earlier poses are dropped.
    manifolds.resize(0);
    algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
  btManifoldResult result(&wrap0, &wrap1);
  result.m_closestPointDistanceThreshold = kTouchTolerance;
  algorithm->processCollision(&wrap0, &wrap1, world.getDispatchInfo(), &result);
  manifolds.resize(0);
  algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) {
    const btPersistentManifold& manifold = *manifolds[i];
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      if (manifold.getContactPoint(p).getDistance() <= kTouchTolerance) return true;
    }
  }
  return false;
}

// ---- delivery ---------------------------------------------------------------------------

// Records the contact change at once and queues its delivery. Deliveries run in queue order,
// so an exit caused from inside a callback always follows the enter it ends.
void PhysicsWorld::Queue(bool enter, PhysicsBody& a, PhysicsBody& b) {
  if (enter) {
    a.touching.push_back(&b);
    b.touching.push_back(&a);
  } else {
    if (!Contains(a.touching, &b)) return;
    Erase(a.touching, &b);
    Erase(b.touching, &a);
  }
  const bool aFirst = a.id < b.id;
  pending.push_back({enter, aFirst ? a.collider : b.collider, aFirst ? b.collider : a.collider});
}

// Colliders in queued events stay in memory until the end of the frame even if destroyed
// meanwhile, and the queue is always emptied before the call that filled it returns.
void PhysicsWorld::Drain() {
  if (draining) return;
  struct Guard {
    PhysicsWorld& physics;
    ~Guard() {
      physics.draining = false;
      physics.pending.clear();
    }
  } guard{*this};
  draining = true;
  // By index: handlers may queue more events (a collider they disable reports its exits).
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const ContactEvent event = pending[i];
    Send(event.enter, *event.a, *event.b);
    Send(event.enter, *event.b, *event.a);
  }
}

// To every live component of the receiver's object.
void PhysicsWorld::Send(bool enter, Collider& receiver, Collider& other) {
  const auto& components = receiver.gameObject().GetAllComponents();
  // Sends never nest (Drain does not re-enter), so one scratch list serves them all.
  std::vector<Ref<Component>>& targets = sendTargets;
  targets.clear();
  for (const auto& component : components) {
    if (!component->IsDestroyed()) targets.emplace_back(component.get());
  }
  const AllocationPause handlers(*this);
  for (const Ref<Component>& target : targets) {
    Component* component = target.Get();
    if (component == nullptr) continue;
    if (enter) {
      component->OnTriggerEnter(other);
    } else {
      component->OnTriggerExit(other);
    }
  }
}

// ---- queries ----------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, QueryTriggers triggers) {
  const AllocationScope counted(*this);
  const float length = glm::length(ray.direction);
  if (!(maxDistance > 0.0f) || !(length > 0.0f) || !std::isfinite(length)) return false;
  const Vector3 direction = ray.direction / length;
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = ToBullet(ray.origin);
  const btVector3 to = ToBullet(ray.origin + direction * distance);

  struct Closest final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int layers = 0;
    bool ignoreTriggers = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      const PhysicsBody& body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return OnLayers(body, layers) && !(ignoreTriggers && body.trigger);
    }
  } closest(from, to);
  closest.layers = layerMask;
  closest.ignoreTriggers = triggers == QueryTriggers::Ignore;
  world.rayTest(from, to, closest);
  if (!closest.hasHit()) return false;

  hit.collider = BodyOf(closest.m_collisionObject).collider;
  hit.point = FromBullet(closest.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(closest.m_hitNormalWorld));
  hit.distance = closest.m_closestHitFraction * distance;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  std::vector<Collider*> result;
  OverlapSphere(center, radius, layerMask, result);
  return result;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& result) {
  const AllocationScope counted(*this);
  result.clear();
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return;

  struct Candidates final : btBroadphaseAabbCallback {
    int layers = 0;
    std::vector<PhysicsBody*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      PhysicsBody& body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (OnLayers(body, layers)) out->push_back(&body);
      return true;
    }
  } candidates;
  std::vector<PhysicsBody*>& nearby = overlapScratch;
  nearby.clear();
  candidates.layers = layerMask;
  candidates.out = &nearby;
  const btVector3 lo = ToBullet(center - Vector3(radius + kTouchTolerance));
  const btVector3 hi = ToBullet(center + Vector3(radius + kTouchTolerance));
  broadphase.aabbTest(lo, hi, candidates);

  // Sphere against sphere or box has an exact closed form (the contact algorithm would also
  // work out penetration depths, which a yes-or-no overlap does not need).
  const float reach = radius + kTouchTolerance;
  for (PhysicsBody* body : nearby) {
    if (DistanceTo(center, *body) <= reach) result.push_back(body->collider);
  }
  std::sort(result.begin(), result.end(), [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
}

}  // namespace engine
