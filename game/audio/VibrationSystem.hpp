// VibrationSystem: short haptic presets under the player's saved switch (off on a fresh
// install) and the device's capability, tested once at start. TriggerHaptic drops pulses
// closer than HAPTIC_SPACING of game time; the named triggers play without spacing.
#pragma once

#include <tuple>

#include "engine/haptics/HapticPreset.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/persistence/SavedAs.hpp"

namespace OrvelGames::Systems::Vibration {

class VibrationSystem : public BaseSystem<VibrationSystem> {
 public:
  static constexpr double HAPTIC_SPACING = 0.05;  // seconds of game time between two pulses

  void SetDefaults() override;
  void Initialize() override;

  // The preset, when the device supports presets and the switch is on.
  void TriggerHapticIfEnabled(engine::HapticPreset type);
  // The same, once more than HAPTIC_SPACING has passed since the last pulse it started.
  void TriggerHaptic(engine::HapticPreset vibrationType);
  void TriggerSelection() { TriggerHapticIfEnabled(engine::HapticPreset::Selection); }
  void TriggerSuccess() { TriggerHapticIfEnabled(engine::HapticPreset::Success); }
  void TriggerWarning() { TriggerHapticIfEnabled(engine::HapticPreset::Warning); }
  void TriggerFailure() { TriggerHapticIfEnabled(engine::HapticPreset::Failure); }
  void TriggerLight() { TriggerHapticIfEnabled(engine::HapticPreset::LightImpact); }
  void TriggerMedium() { TriggerHapticIfEnabled(engine::HapticPreset::MediumImpact); }
  void TriggerHeavy() { TriggerHapticIfEnabled(engine::HapticPreset::HeavyImpact); }

  // Inverts the switch, sends VibrationChangeEvent, then a medium pulse (felt only when the
  // switch is now on); returns the new value.
  bool ChangeVibrationStatus();

  bool IsVibrationEnabled() const { return isVibrationEnabled; }
  void SetIsVibrationEnabled(bool value) { isVibrationEnabled = value; }
  bool IsSupported() const { return isSupported; }

  static auto SavedFields() {
    return std::tuple{
        SavedAs{"Orvel.Vibration.IsVibrationEnabled", &VibrationSystem::isVibrationEnabled}};
  }

 private:
  // Game time (seconds) of the last pulse TriggerHaptic started.
  static double lastHapticTime;

  bool isVibrationEnabled = true;
  bool isSupported = false;
};

}  // namespace OrvelGames::Systems::Vibration
