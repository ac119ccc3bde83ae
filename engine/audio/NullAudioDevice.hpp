// NullAudioDevice: the headless audio backend. Makes no sound; records every voice it
// starts and models play, pause, stop and looping on a clock advanced by Update(dt),
// so tests and headless runs can assert on what played. Voices reuse the slots of ended
// ones, so only the record of what played grows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  struct PlayRecord {
    AudioVoiceId voice;
    std::string clip;  // the clip's name
    float volume;      // effective gain at start: voice volume x output group
    float pitch;
    bool loop;
    bool oneShot;
  };

  // Every voice started since construction or the last ClearPlayed, oldest first.
  const std::vector<PlayRecord>& Played() const { return played; }
  void ClearPlayed() { played.clear(); }

  // Effective gain of a live voice now (group changes included); 0 once stopped.
  float Volume(AudioVoiceId voice) const;
  // Voices playing or paused.
  std::size_t LiveVoices() const;

  AudioVoiceId Start(const AudioVoiceDef& def) override;
  void SetVolume(AudioVoiceId voice, float volume) override;
  void SetOutput(AudioVoiceId voice, std::shared_ptr<const AudioMixerGroup> output) override;
  void Pause(AudioVoiceId voice) override;
  void Resume(AudioVoiceId voice) override;
  void Stop(AudioVoiceId voice) override;
  AudioVoiceState State(AudioVoiceId voice) const override;
  double Position(AudioVoiceId voice) const override;
  // Advances every unpaused voice by deltaSeconds x its pitch; ends voices that reach
  // the end of a clip they do not loop.
  void Update(double deltaSeconds) override;

 private:
  struct Voice {
    AudioVoiceId id = 0;  // 0: a free slot
    AudioVoiceDef def;
    double position = 0.0;  // seconds into the clip
    bool paused = false;
  };

  Voice* Find(AudioVoiceId voice);
  const Voice* Find(AudioVoiceId voice) const;

  std::vector<Voice> voices;
  std::vector<PlayRecord> played;
  AudioVoiceId lastVoice = 0;
};

}  // namespace engine
