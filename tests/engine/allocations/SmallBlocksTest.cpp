// Small blocks are reused once warm: routine frames (whose wait conditions live inside the
// frame) and shared objects, whose block returns only when no weak reference is left.
#include "engine/core/Allocations.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SmallBlocks.hpp"
#include "engine/routine/RoutineScheduler.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {
namespace {

struct Host : Component {};

Routine Nested(int& ticks) {
  co_await NextFrame{};
  ++ticks;
}

// Waits on a condition with a few captures, a nested routine and game time.
Routine Move(Host& host, int& ticks, const bool& go) {
  const int limit = 3;
  const double unused = 0.5;
  co_await WaitUntil{[&go, &ticks, limit, unused] { return go && ticks + limit > 0 && unused > 0.0; }};
  const RoutineHandle inner = host.StartRoutine(Nested(ticks));
  co_await inner;
  co_await WaitForSeconds{0.05f};
  ++ticks;
}

TEST(SmallBlocks, ARoutineStartedAgainTakesNoHeapMemory) {
  if (!Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  World world;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  int ticks = 0;
  bool go = false;
  const auto run = [&] {
    go = false;
    const RoutineHandle handle = host->StartRoutine(Move(*host, ticks, go));
    world.Step();
    go = true;
    while (handle.scheduler->IsRunning(handle)) world.Step();
  };
  run();
  const std::size_t waiting = SmallBlocks::Waiting();
  EXPECT_GE(waiting, 2u) << "both frames went back to their lists";
  const long long before = Allocations::count();
  run();
  run();
  EXPECT_EQ(Allocations::count() - before, 0);
  EXPECT_EQ(SmallBlocks::Waiting(), waiting);
  EXPECT_EQ(ticks, 6);
}

TEST(SmallBlocks, ASharedObjectsBlockIsReusedOnlyOnceItsLastWeakReferenceIsGone) {
  if (!Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  // Larger than what an engine puts on the lists up front.
  struct Item {
    char bytes[1400] = {};
  };
  SmallBlocks::MakeShared<Item>().reset();  // warms the class
  long long before = Allocations::count();
  std::weak_ptr<Item> watcher = SmallBlocks::MakeShared<Item>();
  EXPECT_EQ(Allocations::count() - before, 0) << "the warm block was taken";
  EXPECT_TRUE(watcher.expired());
  before = Allocations::count();
  const auto other = SmallBlocks::MakeShared<Item>();
  EXPECT_EQ(Allocations::count() - before, 1) << "a block still counting a weak reference stays out";
  const std::size_t waiting = SmallBlocks::Waiting();
  watcher.reset();
  EXPECT_EQ(SmallBlocks::Waiting(), waiting + 1);
}

}  // namespace
}  // namespace engine::testing
