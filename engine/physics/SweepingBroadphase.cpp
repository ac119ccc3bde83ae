// The broadphase whose moving bounds follow a body's speed.
#include "engine/physics/SweepingBroadphase.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Adds a pair for every leaf of a tree that overlaps the moved body's leaf.
struct PairAdder final : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    broadphase->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
    ++broadphase->m_newpairs;
  }
};

}  // namespace

void SweepingBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                 btDispatcher* dispatcher) {
  auto& proxy = *static_cast<btDbvtProxy*>(absProxy);
  // A body in the moving tree that steps out of its bounds, but not clear of them (which
  // Bullet takes for a teleport), is re-inserted here. The base class then finds its bounds
  // holding the new box and only keeps its books on the body, as for any move.
  if (proxy.stage != STAGECOUNT) {
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (Intersect(proxy.leaf->volume, box) && !proxy.leaf->volume.Contain(box)) {
      const btVector3 step = aabbMin - proxy.m_aabbMin;
      const btVector3 size = proxy.m_aabbMax - proxy.m_aabbMin;
      const btVector3 reach = size * (btScalar(0.5) * m_prediction);
      const auto passes = static_cast<btScalar>(SWEEP_PASSES + proxy.m_uniqueId % SWEEP_SPREAD);
      btVector3 velocity(0, 0, 0);
      for (int i = 0; i < 3; ++i) {
        if (step[i] == 0) continue;
        const btScalar sweep = std::min(std::abs(step[i]) * passes, size[i] * SWEEP_SIZES);
        const btScalar ahead = std::max(reach[i], sweep);
        velocity[i] = step[i] < 0 ? -ahead : ahead;
      }
      m_sets[DYNAMIC_SET].update(proxy.leaf, box, velocity, gDbvtMargin);
      if ((proxy.m_collisionFilterMask & pairingGroups) != 0) AddPairs(proxy);
    }
  }
  btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
}

void SweepingBroadphase::AddPairs(btDbvtProxy& proxy) {
  ++m_updates_done;
  m_needcleanup = true;
  PairAdder adder;
  adder.broadphase = this;
  m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, proxy.leaf, adder);
  m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy.leaf, adder);
}

}  // namespace engine
