// Tweens and sequences within the pool's capacity take no heap memory: the sequences' steps
// use records kept with room for them, on the first use of a record as a sequence and on
// every one after, while the plain tweens come and go between them. Skipped where the
// allocator belongs to a sanitizer.
#include "engine/core/Allocations.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(TweenAllocations, SequencesWithinTheCapacityTakeNoHeapMemoryFromTheirFirstUse) {
  if (!Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  engine::testing::World world;
  constexpr int SEQUENCES = 4;
  Tweens::SetTweensCapacity(4 * SEQUENCES, SEQUENCES);
  Transform& moved = GameObject::Create("Moved")->transform();
  const auto play = [&] {
    for (int i = 0; i < SEQUENCES; ++i) {
      Sequence sequence = Tweens::CreateSequence();
      sequence.Append(Tweens::Move(moved, {1.0f, 0.0f, 0.0f}, 0.1f));
      sequence.Join(Tweens::Scale(moved, Vector3(2.0f), 0.1f));
      sequence.Append(Tweens::Move(moved, {0.0f, 0.0f, 0.0f}, 0.1f));
      // Plain tweens between the sequences take the records that have no room for steps.
      Tweens::Scale(moved, Vector3(1.0f), 0.05f);
    }
    world.StepSeconds(0.5);
  };
  // Plain tweens first: what their first run sizes is not the sequences'.
  Tweens::Move(moved, {1.0f, 0.0f, 0.0f}, 0.1f);
  Tweens::Scale(moved, Vector3(2.0f), 0.1f);
  world.StepSeconds(0.5);
  for (int round = 0; round < 3; ++round) {
    const long long before = Allocations::threadCount();
    play();
    EXPECT_EQ(Allocations::threadCount() - before, 0) << "round " << round;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

}  // namespace
