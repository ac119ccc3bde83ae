// HapticsOutput: the engine's haptics device. Headless runs keep the NullHapticsDevice it
// starts with; the windowed platform installs its own. It advances the device once a frame
// (step 6), so multi-pulse presets play out.
#pragma once

#include <memory>

#include "engine/core/Subsystem.hpp"
#include "engine/haptics/HapticsDevice.hpp"

namespace engine {

class HapticsOutput final : public Subsystem {
 public:
  // The engine's instance, created on first use.
  static HapticsOutput& Instance();

  HapticsOutput();

  HapticsDevice& device() const { return *current; }
  // Null installs a fresh NullHapticsDevice.
  void SetDevice(std::unique_ptr<HapticsDevice> device);

  bool IsHapticsSupported() const { return current->IsHapticsSupported(); }
  bool Play(HapticPreset preset) { return current->Play(preset); }

  void FrameUpdate() override;

 private:
  std::unique_ptr<HapticsDevice> current;
};

}  // namespace engine
