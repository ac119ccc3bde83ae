// Subsystems join the frame on first use, even from inside another subsystem's hook.
#include "engine/core/Engine.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

template <int N>
struct Counter : Subsystem {
  int events = 0;
  int frames = 0;
  void OnPlatformEvents(const PlatformEvents&) override { ++events; }
  void FrameUpdate() override { ++frames; }
};

// Creates many more subsystems while the engine walks its list.
struct Spawner : Subsystem {
  void OnPlatformEvents(const PlatformEvents&) override {
    Engine& e = Engine::Instance();
    e.Get<Counter<1>>(), e.Get<Counter<2>>(), e.Get<Counter<3>>(), e.Get<Counter<4>>();
    e.Get<Counter<5>>(), e.Get<Counter<6>>(), e.Get<Counter<7>>(), e.Get<Counter<8>>();
  }
};

TEST(Subsystems, OneCreatedInsideAHookRunsFromThatSameFrameOn) {
  World world;
  world.engine().Get<Spawner>();
  world.Step(2);
  EXPECT_EQ(world.engine().Get<Counter<8>>().events, 2);
  EXPECT_EQ(world.engine().Get<Counter<8>>().frames, 2);
}

}  // namespace
}  // namespace engine::testing
