// Keyboard state: a key is down for one frame, held until it goes up, up for one frame.
#include "engine/input/Keyboard.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

struct KeyState {
  bool down;
  bool held;
  bool up;
  bool operator==(const KeyState&) const = default;
};

KeyState State(KeyCode key) { return {Keyboard::GetKeyDown(key), Keyboard::GetKey(key), Keyboard::GetKeyUp(key)}; }

TEST(KeyboardTest, KeyIsDownForOneFrameHeldUntilUpAndUpForOneFrame) {
  World world;
  Keyboard::Instance();
  auto& platform = world.platform();
  platform.QueueKey({.key = KeyCode::C, .down = true});
  world.Step();
  EXPECT_EQ(State(KeyCode::C), (KeyState{true, true, false}));
  EXPECT_EQ(State(KeyCode::F), (KeyState{false, false, false}));
  platform.QueueKey({.key = KeyCode::C, .down = true});  // auto-repeat
  world.Step();
  EXPECT_EQ(State(KeyCode::C), (KeyState{false, true, false}));
  world.Step();
  EXPECT_EQ(State(KeyCode::C), (KeyState{false, true, false}));
  platform.QueueKey({.key = KeyCode::C, .down = false});
  world.Step();
  EXPECT_EQ(State(KeyCode::C), (KeyState{false, false, true}));
  world.Step();
  EXPECT_EQ(State(KeyCode::C), (KeyState{false, false, false}));

  // Pressed and released within one frame: both edges show, the key is not held.
  platform.QueueKey({.key = KeyCode::F, .down = true});
  platform.QueueKey({.key = KeyCode::F, .down = false});
  world.Step();
  EXPECT_EQ(State(KeyCode::F), (KeyState{true, false, true}));

  // A code outside the table is ignored.
  platform.QueueKey({.key = static_cast<KeyCode>(9999), .down = true});
  world.Step();
  EXPECT_FALSE(Keyboard::GetKey(static_cast<KeyCode>(9999)));
}

}  // namespace
}  // namespace engine::testing
