// HapticsDevice: what a haptics backend provides: a capability test and preset playback.
#pragma once

#include "engine/haptics/HapticPreset.hpp"

namespace engine {

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;

  // Whether the device can play presets at all.
  virtual bool IsHapticsSupported() const = 0;
  // Starts a preset, replacing one still under way. Returns false, playing nothing, when
  // haptics are unsupported or the value is not a preset.
  virtual bool Play(HapticPreset preset) = 0;
  // Once a frame with the unscaled frame time: starts the later pulses of a preset.
  virtual void Update(double deltaSeconds) = 0;
};

}  // namespace engine
