// SdlHapticsDevice against SDL's virtual game controller: no controller means no capability,
// and presets reach the controller's motors as their timed pulses.
#include "engine/platform/sdl/SdlHapticsDevice.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Records what the haptics device sends to a virtual controller's two motors and compares it with
// the pulses of a preset. SDL calls the rumble callback, which appends each pair to the fixture's
// list, so the list shows both the strengths and their order. The fixture starts SDL's controller
// subsystem before each test and detaches the virtual controller after it.
struct Motors {
  std::uint16_t low;
  std::uint16_t high;
  bool operator==(const Motors&) const = default;
};

// SDL hands back the userdata pointer from the description, here the fixture's list, which must
// outlive the attached controller. Returning 0 tells SDL that the rumble worked.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<std::vector<Motors>*>(userdata)->push_back({low, high});
  return 0;
}

class SdlHapticsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // A real controller would make the no-controller test fail and could receive the pulses in
    // place of the virtual one.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller is connected";
  }
  void TearDown() override {
    // The index stays at -1 when nothing was attached or the test has already detached the
    // controller itself.
    if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void AttachController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    desc.userdata = &rumbles;
    desc.Rumble = RecordRumble;
    virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(virtualIndex, 0) << SDL_GetError();
  }

  std::vector<Motors> rumbles;
  int virtualIndex = -1;
};

TEST_F(SdlHapticsDeviceTest, NoControllerMeansNoCapabilityAndNothingPlays) {
  SdlHapticsDevice device;
  EXPECT_FALSE(device.IsHapticsSupported());
  EXPECT_FALSE(device.Play(HapticPreset::HeavyImpact));
  device.Update(0.1);
}

TEST_F(SdlHapticsDeviceTest, PresetsReachTheControllerAsTimedPulses) {
  SdlHapticsDevice device;
  AttachController();
  // The controller was attached after the device was made, so the device is told to look again.
  device.Rescan();
  ASSERT_TRUE(device.IsHapticsSupported());

  const auto pulses = HapticPattern(HapticPreset::Warning);
  ASSERT_EQ(pulses.size(), 2u);
  const Motors first{pulses[0].lowFrequency, pulses[0].highFrequency};
  const Motors second{pulses[1].lowFrequency, pulses[1].highFrequency};
  const Motors quiet{0, 0};

  EXPECT_TRUE(device.Play(HapticPreset::Warning));
  EXPECT_EQ(rumbles, (std::vector<Motors>{first}));
  // Step exactly to the end of the first pulse, then to the start of the second. If the first
  // lasted 30 ms and the second began at 80, the steps would be 30 and 50 ms, with one quiet entry
  // recorded between them.
  device.Update(pulses[0].durationMs / 1000.0);
  EXPECT_EQ(rumbles, (std::vector<Motors>{first, quiet}));
  device.Update((pulses[1].startMs - pulses[0].durationMs) / 1000.0);
  EXPECT_EQ(rumbles, (std::vector<Motors>{first, quiet, second}));
  device.Update(1.0);
  EXPECT_EQ(rumbles, (std::vector<Motors>{first, quiet, second, quiet}));

  rumbles.clear();
  EXPECT_TRUE(device.Play(HapticPreset::MediumImpact));
  const HapticPulse medium = HapticPattern(HapticPreset::MediumImpact).front();
  EXPECT_EQ(rumbles, (std::vector<Motors>{{medium.lowFrequency, medium.highFrequency}}));

  SDL_JoystickDetachVirtual(virtualIndex);
  // Mark it as detached so TearDown does not detach it again.
  virtualIndex = -1;
  EXPECT_FALSE(device.IsHapticsSupported());
  EXPECT_FALSE(device.Play(HapticPreset::Success));
}

}  // namespace
}  // namespace engine
