// HapticsOutput: device ownership and the per-frame update.
#include "engine/haptics/HapticsOutput.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/haptics/NullHapticsDevice.hpp"

namespace engine {

// Keeps current non-null from construction through each SetDevice, so the frame update and the
// header's forwarding calls can dereference it unchecked.
HapticsOutput& HapticsOutput::Instance() { return Engine::Instance().Get<HapticsOutput>(); }

HapticsOutput::HapticsOutput() : current(std::make_unique<NullHapticsDevice>()) {}

void HapticsOutput::SetDevice(std::unique_ptr<HapticsDevice> device) {
  // The old device is destroyed here, so references obtained from device() end with it.
  current = device ? std::move(device) : std::make_unique<NullHapticsDevice>();
}

void HapticsOutput::FrameUpdate() { current->Update(Time::unscaledDeltaTime()); }

}  // namespace engine
