// NullHapticsDevice: the headless haptics backend. Feels like nothing; records the presets
// it was asked to play, and can be told it lacks the capability, so that none play.
#pragma once

#include <vector>

#include "engine/haptics/HapticsDevice.hpp"

namespace engine {

class NullHapticsDevice final : public HapticsDevice {
 public:
  explicit NullHapticsDevice(bool capable = true) : supported(capable) {}

  void SetSupported(bool value) { supported = value; }
  // Presets played since construction or the last ClearPlayed, oldest first.
  const std::vector<HapticPreset>& Played() const { return played; }
  void ClearPlayed() { played.clear(); }

  bool IsHapticsSupported() const override { return supported; }
  bool Play(HapticPreset preset) override;
  void Update(double) override {}

 private:
  bool supported;
  std::vector<HapticPreset> played;
};

}  // namespace engine
