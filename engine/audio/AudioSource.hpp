// AudioSource: an AudioPlayer on an object, playing through the engine's AudioOutput.
// With play-on-awake set it starts its clip whenever it becomes enabled; being disabled,
// deactivated or destroyed stops everything it plays.
#pragma once

#include "engine/audio/AudioPlayer.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioOutput;

class AudioSource : public Component, public AudioPlayer {
 public:
  AudioSource();
  ~AudioSource() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioOutput* audioOutput;
};

}  // namespace engine
