// SdlAudioDevice: the desktop audio backend on SDL_mixer. Every voice, one-shot or looped,
// plays on a mixer channel of its own (channels are added when all are busy), at the voice
// volume x its output group's effective volume, re-read every Update.
//
// Pitch is rendered by resampling the clip when the voice starts (SDL_mixer has no
// per-channel rate), so it cannot change while a voice plays; each (clip, pitch) pair is
// converted once and kept while a voice or its owner still holds the clip. Positions are
// measured on the wall clock. Only one device may be open at a time; with
// SDL_AUDIODRIVER=dummy it runs without sound hardware.
//
// A voice lives in the slot of its channel and its id carries the channel, so starting,
// steering and ending voices allocates nothing once the channels have grown to the most
// voices played at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.hpp"

struct Mix_Chunk;

namespace engine {

struct SdlAudioDef {
  int frequency = 44100;    // Hz asked of the output; the device may choose another
  int outputChannels = 2;   // 1 mono, 2 stereo
  int bufferFrames = 1024;  // frames mixed at a time: fewer is less latency, more work
  int mixChannels = 16;     // mixer channels at open; doubled when all are busy
  int maxMixChannels = 256; // beyond this a voice does not start
};

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output; throws std::runtime_error with SDL's reason when it cannot,
  // or when another SdlAudioDevice is open.
  explicit SdlAudioDevice(const SdlAudioDef& def = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int Frequency() const { return frequency; }  // Hz the output runs at
  int OutputChannels() const { return outputChannels; }

  AudioVoiceId Start(const AudioVoiceDef& def) override;
  void SetVolume(AudioVoiceId voice, float volume) override;
  void SetOutput(AudioVoiceId voice, std::shared_ptr<const AudioMixerGroup> output) override;
  void Pause(AudioVoiceId voice) override;
  void Resume(AudioVoiceId voice) override;
  void Stop(AudioVoiceId voice) override;
  AudioVoiceState State(AudioVoiceId voice) const override;
  double Position(AudioVoiceId voice) const override;
  void Update(double deltaSeconds) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  // A clip converted to the output format at one pitch.
  struct Converted {
    std::shared_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };
  // Ids are (serial << CHANNEL_BITS) | channel.
  static constexpr int CHANNEL_BITS = 10;
  struct Voice {
    AudioVoiceId id = 0;           // 0: the channel holds no voice
    AudioVoiceDef def;
    int channel = 0;
    int mixVolume = 0;             // 0..MIX_MAX_VOLUME, as last applied
    std::uint64_t started = 0;     // performance counter
    std::uint64_t pausedAt = 0;    // performance counter, while paused
    std::uint64_t pausedFor = 0;   // performance counter ticks spent paused
    bool paused = false;
  };

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
  int FreeChannel();
  // The voice of that id while its channel still plays it.
  Voice* Live(AudioVoiceId id);
  const Voice* Live(AudioVoiceId id) const;
  void ApplyVolume(Voice& voice);

  int frequency = 0;
  int outputChannels = 0;
  std::uint16_t format = 0;
  int maxMixChannels;
  std::map<std::pair<const AudioClip*, float>, Converted> converted;
  std::vector<Voice> voices;  // one slot per mixer channel
  AudioVoiceId lastSerial = 0;
};

}  // namespace engine
