// SweepingBroadphase: Bullet's two-tree broadphase with bounds that reach ahead of a fast
// body by the distance it moves in several passes. Internal to engine/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

// Bullet widens a moving body's tree bounds by a fixed share of its size, so a body that
// moves far in each pass leaves them in nearly every pass and is re-inserted and searched
// against both trees each time. Here the bounds reach along each axis it moves on as far as
// its last step repeated for several passes (up to a few of its sizes), where that is further
// than Bullet's reach, and not at all along an axis it does not move on. Pairs are still found for every overlap of
// bounds, which always hold the body, so the narrow phase sees every pair it saw before.
class SweepingBroadphase final : public btDbvtBroadphase {
 public:
  // Passes of its last step that a body's bounds reach ahead: the base count, plus up to
  // SWEEP_SPREAD - 1 more by the body's id, so that bodies that move together (the blocks of
  // one vehicle) leave their bounds in different passes, not all in the same one.
  static constexpr int SWEEP_PASSES = 8;
  static constexpr int SWEEP_SPREAD = 4;
  // The furthest the bounds reach ahead, in sizes of the body along the axis: a body that
  // jumps far in each pass would otherwise gather pairs over a wide area.
  static constexpr btScalar SWEEP_SIZES = 3;

  // `pairingGroups`: the filter groups of the bodies that can form pairs; a body whose mask
  // has none of them is never searched against the trees when it moves.
  SweepingBroadphase(btOverlappingPairCache* pairs, int pairingGroups)
      : btDbvtBroadphase(pairs), pairingGroups(pairingGroups) {}

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  void AddPairs(btDbvtProxy& proxy);

  int pairingGroups;
};

}  // namespace engine
