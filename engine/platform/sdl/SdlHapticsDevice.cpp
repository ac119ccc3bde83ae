// SdlHapticsDevice: controller selection and pulse timing.
#include "engine/platform/sdl/SdlHapticsDevice.hpp"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace engine {

// Drives one game controller's motors from a list of timed pulses. Play loads a preset and rewinds
// the clock, Update moves the clock on, and both hand over to Advance, which ends the pulse that
// has run out and starts those now due. Rescan goes through Close, so changing controllers also
// drops the preset under way.
SdlHapticsDevice::SdlHapticsDevice() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    throw std::runtime_error(std::string("haptics: cannot start SDL game controllers: ") +
                             SDL_GetError());
  }
  Rescan();
}

SdlHapticsDevice::~SdlHapticsDevice() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHapticsDevice::Close() {
  if (controller) SDL_GameControllerClose(controller);
  controller = nullptr;
  pattern = {};
  rumblingUntilMs = -1.0;
}

void SdlHapticsDevice::Rescan() {
  Close();
  const int count = SDL_NumJoysticks();
  // A controller that fails to open leaves the pointer null, so the search goes on to the next
  // index.
  for (int index = 0; index < count && !controller; ++index) {
    if (SDL_IsGameController(index)) controller = SDL_GameControllerOpen(index);
  }
}

bool SdlHapticsDevice::IsHapticsSupported() const {
  return controller && SDL_GameControllerGetAttached(controller) &&
         SDL_GameControllerHasRumble(controller);
}

void SdlHapticsDevice::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t durationMs) {
  SDL_GameControllerRumble(controller, low, high, durationMs);
}

bool SdlHapticsDevice::Play(HapticPreset preset) {
  const auto pulses = HapticPattern(preset);
  if (!IsHapticsSupported() || pulses.empty()) return false;
  pattern = pulses;
  nextPulse = 0;
  elapsedMs = 0.0;
  Advance();
  return true;
}

void SdlHapticsDevice::Update(double deltaSeconds) {
  // The pattern empties as its last pulse starts, so the end time keeps updates running until that
  // pulse is silenced.
  if (pattern.empty() && rumblingUntilMs < 0.0) return;
  if (!IsHapticsSupported()) {
    pattern = {};
    rumblingUntilMs = -1.0;
    return;
  }
  elapsedMs += deltaSeconds * 1000.0;
  Advance();
}

void SdlHapticsDevice::Advance() {
  // SDL only ends a rumble's duration when it pumps joystick events; stopping it here
  // keeps the gaps between pulses even when nothing pumps.
  if (rumblingUntilMs >= 0.0 && elapsedMs >= rumblingUntilMs) {
    Rumble(0, 0, 0);
    rumblingUntilMs = -1.0;
  }
  while (nextPulse < pattern.size() && pattern[nextPulse].startMs <= elapsedMs) {
    const HapticPulse& pulse = pattern[nextPulse++];
    Rumble(pulse.lowFrequency, pulse.highFrequency, pulse.durationMs);
    // Counted from the scheduled start, not the current time: a 50 ms pulse due at 100 but begun
    // at 110 still ends at 150.
    rumblingUntilMs = pulse.startMs + static_cast<double>(pulse.durationMs);
  }
  if (nextPulse >= pattern.size()) pattern = {};
}

}  // namespace engine
