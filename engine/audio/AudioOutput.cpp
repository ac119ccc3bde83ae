// AudioOutput: device ownership, replacement and the per-frame update.
#include "engine/audio/AudioOutput.hpp"

#include <algorithm>

#include "engine/audio/AudioPlayer.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// Owns the device in use, a NullAudioDevice at first, so device() has something to return from
// construction on. Players are held as plain pointers, so each must be unregistered before it is
// destroyed.
AudioOutput& AudioOutput::Instance() { return Engine::Instance().Get<AudioOutput>(); }

AudioOutput::AudioOutput() : current(std::make_unique<NullAudioDevice>()) {}

AudioOutput::~AudioOutput() = default;

void AudioOutput::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) device = std::make_unique<NullAudioDevice>();
  // Rebind stops voices on the old device, which must therefore still exist; current is replaced
  // only afterwards.
  for (AudioPlayer* player : players) player->Rebind(*device);
  current = std::move(device);
}

void AudioOutput::Register(AudioPlayer& player) {
  if (std::find(players.begin(), players.end(), &player) == players.end()) players.push_back(&player);
}

void AudioOutput::Unregister(AudioPlayer& player) { std::erase(players, &player); }

void AudioOutput::FrameUpdate() { current->Update(Time::unscaledDeltaTime()); }

}  // namespace engine
