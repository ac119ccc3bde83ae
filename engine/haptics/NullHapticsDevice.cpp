// NullHapticsDevice: records presets when capable.
#include "engine/haptics/NullHapticsDevice.hpp"

namespace engine {

bool NullHapticsDevice::Play(HapticPreset preset) {
  if (!supported || HapticPresetName(preset).empty()) return false;
  played.push_back(preset);
  return true;
}

}  // namespace engine
