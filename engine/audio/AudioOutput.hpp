// AudioOutput: the engine's audio device. Headless runs keep the NullAudioDevice it starts
// with; the windowed platform installs its own. It advances the device once a frame (step 6)
// and moves every AudioSource over when the device is replaced.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Subsystem.hpp"

namespace engine {

class AudioPlayer;

class AudioOutput final : public Subsystem {
 public:
  // The engine's instance, created on first use.
  static AudioOutput& Instance();

  AudioOutput();
  ~AudioOutput() override;

  AudioDevice& device() const { return *current; }
  // Every registered player stops what it plays and uses `device` from now on; the old
  // device is then destroyed. Null installs a fresh NullAudioDevice.
  void SetDevice(std::unique_ptr<AudioDevice> device);

  // Players that follow the device when it is replaced (AudioSource registers itself).
  void Register(AudioPlayer& player);
  void Unregister(AudioPlayer& player);

  void FrameUpdate() override;

 private:
  std::unique_ptr<AudioDevice> current;
  std::vector<AudioPlayer*> players;
};

}  // namespace engine
