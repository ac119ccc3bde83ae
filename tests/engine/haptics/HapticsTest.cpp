// Haptic presets on the null device: each preset plays and is recorded under its name,
// nothing plays without the capability, and every preset has a pattern to render.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/haptics/HapticPreset.hpp"
#include "engine/haptics/NullHapticsDevice.hpp"

namespace engine {
namespace {

// A number becomes a preset through HapticPresetFromValue, Play accepts or refuses the preset, and
// Played keeps the accepted ones in order, so its last entry is the one just played. Each test
// that plays builds its own device, so no record carries over. The last test needs no device and
// checks the pattern data itself.
TEST(HapticsTest, EachPresetIsRecordedUnderItsNameAndNumber) {
  struct Expected {
    int value;
    std::string_view name;
  };
  const Expected expected[] = {
      {0, "Selection"},   {1, "Success"},      {2, "Warning"},     {3, "Failure"},
      {4, "LightImpact"}, {5, "MediumImpact"}, {6, "HeavyImpact"},
  };
  NullHapticsDevice device;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const auto preset = HapticPresetFromValue(e.value);
    ASSERT_TRUE(preset.has_value());
    EXPECT_TRUE(device.Play(*preset));
    ASSERT_FALSE(device.Played().empty());
    EXPECT_EQ(HapticPresetName(device.Played().back()), e.name);
  }
  // One entry for each play; checking the last entry alone would not notice a preset recorded
  // twice.
  EXPECT_EQ(device.Played().size(), std::size(expected));
}

TEST(HapticsTest, WithoutTheCapabilityNoPresetPlays) {
  NullHapticsDevice device(false);
  EXPECT_FALSE(device.IsHapticsSupported());
  for (HapticPreset preset : ALL_HAPTIC_PRESETS) EXPECT_FALSE(device.Play(preset));
  EXPECT_TRUE(device.Played().empty());

  device.SetSupported(true);
  EXPECT_TRUE(device.Play(HapticPreset::MediumImpact));
  EXPECT_EQ(device.Played().size(), 1u);
}

TEST(HapticsTest, ValuesOutsideThePresetsAreRefused) {
  NullHapticsDevice device;
  for (int value : {-1, 7, 100}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(HapticPresetFromValue(value).has_value());
    // The cast skips the range check of HapticPresetFromValue, so the name, the pattern and Play
    // must each refuse the value by themselves. -1 and 7 lie just outside the presets 0 to 6.
    const auto stray = static_cast<HapticPreset>(value);
    EXPECT_TRUE(HapticPresetName(stray).empty());
    EXPECT_TRUE(HapticPattern(stray).empty());
    EXPECT_FALSE(device.Play(stray));
  }
  EXPECT_TRUE(device.Played().empty());
}

TEST(HapticsTest, PatternsStartAtOnceAndImpactsGrowInStrength) {
  for (HapticPreset preset : ALL_HAPTIC_PRESETS) {
    SCOPED_TRACE(HapticPresetName(preset));
    const auto pulses = HapticPattern(preset);
    ASSERT_FALSE(pulses.empty());
    EXPECT_EQ(pulses.front().startMs, 0u);
    for (std::size_t i = 0; i < pulses.size(); ++i) {
      EXPECT_GT(pulses[i].durationMs, 0u);
      if (i > 0) {
        // Touching pulses are allowed: after one that starts at 0 and lasts 40 ms, the next may
        // start at 40.
        EXPECT_GE(pulses[i].startMs, pulses[i - 1].startMs + pulses[i - 1].durationMs)
            << "pulses must not overlap";
      }
    }
  }
  // Compares first pulses only; front() needs the non-empty patterns asserted in the loop above.
  const auto strength = [](HapticPreset preset) {
    const HapticPulse& pulse = HapticPattern(preset).front();
    return pulse.lowFrequency + pulse.highFrequency;
  };
  EXPECT_LT(strength(HapticPreset::LightImpact), strength(HapticPreset::MediumImpact));
  EXPECT_LT(strength(HapticPreset::MediumImpact), strength(HapticPreset::HeavyImpact));
}

}  // namespace
}  // namespace engine
