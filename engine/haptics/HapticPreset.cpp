// HapticPreset: names and rumble patterns. Impacts are single pulses of rising strength;
// success rises over two pulses, warning repeats one, failure is three strong ones.
#include "engine/haptics/HapticPreset.hpp"

#include <array>

namespace engine {

namespace {

// Maps presets to names and pulse tables through switches, and numbers back to presets after a
// range check. The spans returned view these constant arrays, which last for the whole run, so
// callers may keep them without copying.
constexpr std::array<HapticPulse, 1> SELECTION{{{0, 0x0800, 0x3000, 15}}};
constexpr std::array<HapticPulse, 2> SUCCESS{{{0, 0x3000, 0x5000, 40}, {100, 0x6000, 0x9000, 60}}};
constexpr std::array<HapticPulse, 2> WARNING{{{0, 0x7000, 0x5000, 60}, {140, 0x7000, 0x5000, 60}}};
// Each start leaves 50 ms of silence after the pulse before: the first ends at 60 and the second
// at 170, so the pattern lasts 310 ms.
constexpr std::array<HapticPulse, 3> FAILURE{
    {{0, 0x9000, 0x6000, 60}, {110, 0x9000, 0x6000, 60}, {220, 0xB000, 0x7000, 90}}};
constexpr std::array<HapticPulse, 1> LIGHT{{{0, 0x2000, 0x4000, 30}}};
constexpr std::array<HapticPulse, 1> MEDIUM{{{0, 0x5000, 0x7000, 40}}};
constexpr std::array<HapticPulse, 1> HEAVY{{{0, 0xA000, 0xC000, 60}}};

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
  }
  // Reached only by a value cast from outside the enumeration; NullHapticsDevice refuses a preset
  // by this empty name.
  return {};
}

std::optional<HapticPreset> HapticPresetFromValue(int value) {
  // HeavyImpact is the upper bound, so a preset numbered after it is rejected until this test
  // changes.
  if (value < 0 || value > static_cast<int>(HapticPreset::HeavyImpact)) return std::nullopt;
  return static_cast<HapticPreset>(value);
}

std::span<const HapticPulse> HapticPattern(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return SELECTION;
    case HapticPreset::Success: return SUCCESS;
    case HapticPreset::Warning: return WARNING;
    case HapticPreset::Failure: return FAILURE;
    case HapticPreset::LightImpact: return LIGHT;
    case HapticPreset::MediumImpact: return MEDIUM;
    case HapticPreset::HeavyImpact: return HEAVY;
  }
  return {};
}

}  // namespace engine
