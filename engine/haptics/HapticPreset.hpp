// HapticPreset: the seven haptic feedback kinds a device can play, their names, and the
// rumble pattern that renders each on a two-motor controller.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The values are the presets' stable numbering.
enum class HapticPreset : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

inline constexpr HapticPreset ALL_HAPTIC_PRESETS[] = {
    HapticPreset::Selection,   HapticPreset::Success,      HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact,  HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact,
};

// "Selection", "Success", ... "HeavyImpact"; empty for a value outside the enumeration.
std::string_view HapticPresetName(HapticPreset preset);
// The preset with that number, none outside 0..6.
std::optional<HapticPreset> HapticPresetFromValue(int value);

// One motor pulse, timed from the start of the preset.
struct HapticPulse {
  std::uint32_t startMs;       // milliseconds after the preset starts
  std::uint16_t lowFrequency;  // strength of the heavy (low-frequency) motor, 0..65535
  std::uint16_t highFrequency; // strength of the light (high-frequency) motor, 0..65535
  std::uint32_t durationMs;    // milliseconds
};

// The pulses of a preset in start order; empty for a value outside the enumeration.
std::span<const HapticPulse> HapticPattern(HapticPreset preset);

}  // namespace engine
