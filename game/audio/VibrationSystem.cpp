// Haptic presets under the switch, the capability and the pulse spacing.
#include "game/audio/VibrationSystem.hpp"

#include "engine/core/Time.hpp"
#include "engine/haptics/HapticsOutput.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/VibrationEvents.hpp"

namespace OrvelGames::Systems::Vibration {

double VibrationSystem::lastHapticTime = 0.0;

void VibrationSystem::SetDefaults() { isVibrationEnabled = false; }

void VibrationSystem::Initialize() {
  BaseSystem::Initialize();
  // The game clock starts again with each run of the engine, so does the spacing.
  lastHapticTime = 0.0;
  isSupported = engine::HapticsOutput::Instance().IsHapticsSupported();
}

void VibrationSystem::TriggerHapticIfEnabled(engine::HapticPreset type) {
  if (isSupported && isVibrationEnabled) {
    engine::HapticsOutput::Instance().Play(type);
  }
}

void VibrationSystem::TriggerHaptic(engine::HapticPreset vibrationType) {
  if (!isVibrationEnabled) {
    return;
  }
  const double now = engine::Time::time();
  if (now - lastHapticTime > HAPTIC_SPACING) {
    TriggerHapticIfEnabled(vibrationType);
    lastHapticTime = now;
  }
}

bool VibrationSystem::ChangeVibrationStatus() {
  isVibrationEnabled = !isVibrationEnabled;
  EventExtensions::Send(VibrationChangeEvent::Create(isVibrationEnabled));
  TriggerHapticIfEnabled(engine::HapticPreset::MediumImpact);
  return isVibrationEnabled;
}

}  // namespace OrvelGames::Systems::Vibration
