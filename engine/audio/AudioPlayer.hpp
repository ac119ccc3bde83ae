// AudioPlayer: plays a clip through an AudioDevice, with volume, pitch, loop, mute and an
// output mixer group. One main voice (Play replaces it) plus any number of overlapping
// one-shots. The 3D settings are stored for whoever positions the player; the desktop
// backends mix every player flat. The AudioSource component is one of these on an object.
//
// Volume, mute and output group apply to voices already playing; pitch and loop apply
// from the next Play. The device must outlive the player (or the player must be rebound
// first); destroying a player stops its voices.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioMixerGroup.hpp"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// One key of the custom rolloff curve: gain `value` at `time`, the distance as a
// fraction of the maximum distance.
struct AudioCurveKey {
  float time = 0.0f;
  float value = 0.0f;
};

class AudioPlayer {
 public:
  explicit AudioPlayer(AudioDevice& device);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  AudioDevice& Device() const { return *device; }
  // Stops every voice on the current device and plays on `newDevice` from now on.
  void Rebind(AudioDevice& newDevice);

  // Starts the clip from its beginning, replacing what Play started before (one-shots
  // go on). Nothing happens without a clip.
  void Play();
  // Plays `clip` once at volume x volumeScale, overlapping everything this player plays.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // Pause and UnPause hold and resume every voice of the player where it is.
  void Pause();
  void UnPause();
  // Stops every voice of the player, one-shots included.
  void Stop();
  // True while any voice of the player (main or one-shot) plays; false when paused.
  bool IsPlaying() const;
  // Seconds into the clip of the main voice; 0 when it is not playing or paused.
  double Time() const;

  const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
  void SetClip(std::shared_ptr<const AudioClip> value) { clip = std::move(value); }
  float Volume() const { return volume; }
  void SetVolume(float value);  // clamped to [0, 1]
  float Pitch() const { return pitch; }
  void SetPitch(float value);  // clamped to AudioVoiceDef's MIN_PITCH .. MAX_PITCH
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }
  bool Mute() const { return mute; }
  void SetMute(bool value);
  const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const { return output; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value);
  // Read by the owner when it starts; the player never plays by itself.
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }

  // Stored settings, not used by the flat mix.
  int Priority() const { return priority; }  // 0 highest .. 256 lowest
  void SetPriority(int value) { priority = value; }
  float PanStereo() const { return panStereo; }  // -1 left .. 1 right
  void SetPanStereo(float value) { panStereo = value; }
  float SpatialBlend() const { return spatialBlend; }  // 0 flat .. 1 fully 3D
  void SetSpatialBlend(float value) { spatialBlend = value; }
  float ReverbZoneMix() const { return reverbZoneMix; }
  void SetReverbZoneMix(float value) { reverbZoneMix = value; }
  float DopplerLevel() const { return dopplerLevel; }
  void SetDopplerLevel(float value) { dopplerLevel = value; }
  float Spread() const { return spread; }  // degrees
  void SetSpread(float value) { spread = value; }
  AudioRolloffMode RolloffMode() const { return rolloffMode; }
  void SetRolloffMode(AudioRolloffMode value) { rolloffMode = value; }
  float MinDistance() const { return minDistance; }  // world units
  void SetMinDistance(float value) { minDistance = value; }
  float MaxDistance() const { return maxDistance; }  // world units
  void SetMaxDistance(float value) { maxDistance = value; }
  const std::vector<AudioCurveKey>& CustomRolloffCurve() const { return customRolloffCurve; }
  void SetCustomRolloffCurve(std::vector<AudioCurveKey> keys) {
    customRolloffCurve = std::move(keys);
  }

 private:
  struct OneShot {
    AudioVoiceId voice;
    float volumeScale;
  };

  float Gain(float scale) const { return mute ? 0.0f : volume * scale; }
  void ForgetFinishedOneShots();
  void ApplyVolumes();

  AudioDevice* device;
  AudioVoiceId mainVoice = 0;
  std::vector<OneShot> oneShots;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  std::shared_ptr<AudioMixerGroup> output;

  int priority = 128;
  float panStereo = 0.0f;
  float spatialBlend = 0.0f;
  float reverbZoneMix = 1.0f;
  float dopplerLevel = 1.0f;
  float spread = 0.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  std::vector<AudioCurveKey> customRolloffCurve{{0.0f, 1.0f}, {1.0f, 0.0f}};
};

}  // namespace engine
