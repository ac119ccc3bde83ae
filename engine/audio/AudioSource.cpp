// AudioSource: binding to the engine's output and play-on-awake.
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioOutput.hpp"

namespace engine {

AudioSource::AudioSource()
    : AudioPlayer(AudioOutput::Instance().device()), audioOutput(&AudioOutput::Instance()) {
  audioOutput->Register(*this);
}

AudioSource::~AudioSource() { audioOutput->Unregister(*this); }

void AudioSource::OnEnable() {
  if (PlayOnAwake() && Clip()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
