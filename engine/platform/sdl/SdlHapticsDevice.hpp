// SdlHapticsDevice: the desktop haptics backend. Plays presets as rumble patterns on the
// first connected game controller; without one it reports no capability and plays nothing.
// Multi-pulse presets are timed by Update, which also silences the motors between pulses.
#pragma once

#include <SDL_gamecontroller.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/haptics/HapticsDevice.hpp"

namespace engine {

class SdlHapticsDevice final : public HapticsDevice {
 public:
  // Starts SDL's game-controller support and opens the first connected controller; throws
  // std::runtime_error with SDL's reason when that support cannot start.
  SdlHapticsDevice();
  ~SdlHapticsDevice() override;
  SdlHapticsDevice(const SdlHapticsDevice&) = delete;
  SdlHapticsDevice& operator=(const SdlHapticsDevice&) = delete;

  // Opens the first connected controller anew; call it when controllers come or go.
  void Rescan();

  // True while an opened controller is attached and has rumble motors.
  bool IsHapticsSupported() const override;
  bool Play(HapticPreset preset) override;
  void Update(double deltaSeconds) override;

 private:
  void Close();
  void Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t durationMs);
  void Advance();

  SDL_GameController* controller = nullptr;
  std::span<const HapticPulse> pattern;  // the preset under way; empty when none
  std::size_t nextPulse = 0;
  double elapsedMs = 0.0;                // since the preset started
  double rumblingUntilMs = -1.0;         // end of the pulse under way; < 0 when quiet
};

}  // namespace engine
