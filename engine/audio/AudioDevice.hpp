// AudioDevice: what an audio backend provides. Sources start voices on it with plain
// data (clip, gain, pitch, loop, output group) and steer them by id; the backend mixes
// them flat (no 3D) at gain x the output group's effective volume.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"

namespace engine {

// Identifies one voice for the device's lifetime; ids are never reused. 0 is no voice.
using AudioVoiceId = std::uint64_t;

struct AudioVoiceDef {
  static constexpr float MIN_PITCH = 0.1f;  // playback rate; devices raise lower values
  static constexpr float MAX_PITCH = 3.0f;  // playback rate; devices lower higher values

  std::shared_ptr<const AudioClip> clip{};
  float volume = 1.0f;  // linear gain before the output group
  float pitch = 1.0f;   // playback rate: 2 plays an octave up in half the time
  bool loop = false;
  bool oneShot = false;  // started by PlayOneShot; recorded, not mixed differently
  std::shared_ptr<const AudioMixerGroup> output{};  // none: mixed at volume alone
};

// A voice that finished, was stopped, or never started is Stopped.
enum class AudioVoiceState { Stopped, Playing, Paused };

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts a voice at the clip's beginning; 0 when it could not start (no or empty clip,
  // no channel left).
  virtual AudioVoiceId Start(const AudioVoiceDef& def) = 0;

  // Calls with an id that is unknown or stopped do nothing.
  virtual void SetVolume(AudioVoiceId voice, float volume) = 0;
  virtual void SetOutput(AudioVoiceId voice, std::shared_ptr<const AudioMixerGroup> output) = 0;
  virtual void Pause(AudioVoiceId voice) = 0;
  virtual void Resume(AudioVoiceId voice) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;

  virtual AudioVoiceState State(AudioVoiceId voice) const = 0;
  // Seconds into the clip (wrapping when looped); 0 for a stopped voice.
  virtual double Position(AudioVoiceId voice) const = 0;

  // Once a frame with the unscaled frame time: a backend advances its clock if it keeps
  // one, applies group volume changes and forgets finished voices.
  virtual void Update(double deltaSeconds) = 0;
};

}  // namespace engine
