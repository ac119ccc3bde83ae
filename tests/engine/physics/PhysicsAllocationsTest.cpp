// After a warm-up, the physics module allocates nothing, inside Bullet or out of it: not
// while nothing moves, and not while bodies start, drive across cells with contacts coming
// and going, cross the board on fast diagonals, stop long enough for the broadphase to file
// them as still, and start again.
// Counted by the allocation hooks, which a sanitizer's allocator leaves out.
#include "engine/core/AllocationHooks.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/ContactProbe.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine::testing {
namespace {

constexpr int CELLS = 8;  // a board of CELLS x CELLS trigger cubes, one unit apart
constexpr int MOVERS = 6;

class PhysicsAllocations : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
    for (int y = 0; y < CELLS; ++y) {
      for (int x = 0; x < CELLS; ++x) {
        MakeCollider("cell", {.position = {x, 0.5f, y}, .size = Vector3(0.16f)});
      }
    }
    for (int i = 0; i < MOVERS; ++i) {
      movers.push_back(MakeCollider("mover", {.position = Start(i), .size = Vector3(0.84f), .sphere = true, .rigidbody = true}));
    }
    world.Step();
  }

  static Vector3 Start(int i) { return {0.0f, 0.5f, static_cast<float>(i)}; }

  // One round trip: each mover drives along its row to the far end and back, halting at
  // either end for long enough that the broadphase counts it as still.
  void RoundTrip() {
    constexpr int STEPS = 40;
    constexpr int HALT = 10;
    for (int leg = 0; leg < 2; ++leg) {
      for (int step = 1; step <= STEPS; ++step) {
        const float along = static_cast<float>(CELLS - 1) * static_cast<float>(leg == 0 ? step : STEPS - step) / STEPS;
        for (int i = 0; i < MOVERS; ++i) movers[static_cast<std::size_t>(i)]->transform().SetPosition(Start(i) + Vector3(along, 0.0f, 0.0f));
        world.Step();
      }
      world.Step(HALT);
    }
  }

  // The movers cross the board on diagonals at up to two cells a frame, and back: the
  // broadphase bounds of a fast body that turns reach far on two axes. Not part of the
  // warm-up, so that room made only for it would show.
  void Diagonals() {
    constexpr int STEPS = 6;
    for (int leg = 0; leg < 2; ++leg) {
      for (int step = 1; step <= STEPS; ++step) {
        const float t = static_cast<float>(leg == 0 ? step : STEPS - step) / STEPS;
        const float along = static_cast<float>(CELLS - 1) * t * t;  // speeding up, or slowing down
        for (int i = 0; i < MOVERS; ++i) {
          const float side = static_cast<float>(i % 2 == 0 ? 1 : -1) * along;
          movers[static_cast<std::size_t>(i)]->transform().SetPosition(Start(i) + Vector3(along, 0.0f, side));
        }
        world.Step();
      }
    }
  }

  // Allocations made by `run` inside the physics module, and the part of them in Bullet.
  template <class Run>
  std::pair<long long, long long> Counted(Run run) {
    const long long physics = Allocations::physicsCount();
    const long long bullet = Allocations::bulletCount();
    run();
    return {Allocations::physicsCount() - physics, Allocations::bulletCount() - bullet};
  }

  World world;
  std::vector<GameObject*> movers;
};

TEST_F(PhysicsAllocations, NoneWhileBodiesStartDriveStopOrRest) {
  RoundTrip();
  RoundTrip();
  Contacts().clear();
  const auto moving = Counted([&] {
    RoundTrip();
    Diagonals();
  });
  EXPECT_FALSE(Contacts().empty()) << "the movers met no cell";
  EXPECT_EQ(moving, std::make_pair(0LL, 0LL)) << "(physics module, of which Bullet) while moving";

  const auto calm = Counted([&] { world.Step(60); });
  EXPECT_EQ(calm, std::make_pair(0LL, 0LL)) << "(physics module, of which Bullet) at rest";

  std::vector<Collider*> found;
  Physics::OverlapSphere({0.0f, 0.5f, 0.0f}, 0.5f, Physics::AllLayers, found);
  const auto query = Counted([&] {
    for (int i = 0; i < 100; ++i) Physics::OverlapSphere({0.0f, 0.5f, 0.0f}, 0.5f, Physics::AllLayers, found);
  });
  EXPECT_FALSE(found.empty());
  EXPECT_EQ(query, std::make_pair(0LL, 0LL)) << "(physics module, of which Bullet) in warm queries";
}

}  // namespace
}  // namespace engine::testing
