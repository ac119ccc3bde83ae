// AudioSource: voice management on the device.
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

namespace engine {

AudioSource::AudioSource(AudioDevice& device_) : device(device_) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
  if (!clip) return;
  device.Stop(mainVoice);
  mainVoice = device.Start(AudioVoiceDef{
      .clip = clip, .volume = Gain(1.0f), .pitch = pitch, .loop = loop, .output = output});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip) return;
  ForgetFinishedOneShots();
  volumeScale = std::max(volumeScale, 0.0f);
  const AudioVoiceId voice = device.Start(AudioVoiceDef{.clip = std::move(oneShotClip),
                                                        .volume = Gain(volumeScale),
                                                        .pitch = pitch,
                                                        .oneShot = true,
                                                        .output = output});
  if (voice != 0) oneShots.push_back(OneShot{voice, volumeScale});
}

void AudioSource::Pause() {
  device.Pause(mainVoice);
  for (const OneShot& shot : oneShots) device.Pause(shot.voice);
}

void AudioSource::UnPause() {
  device.Resume(mainVoice);
  for (const OneShot& shot : oneShots) device.Resume(shot.voice);
}

void AudioSource::Stop() {
  device.Stop(mainVoice);
  mainVoice = 0;
  for (const OneShot& shot : oneShots) device.Stop(shot.voice);
  oneShots.clear();
}

bool AudioSource::IsPlaying() const {
  if (device.State(mainVoice) == AudioVoiceState::Playing) return true;
  return std::any_of(oneShots.begin(), oneShots.end(), [this](const OneShot& shot) {
    return device.State(shot.voice) == AudioVoiceState::Playing;
  });
}

double AudioSource::Time() const { return device.Position(mainVoice); }

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSource::SetPitch(float value) { pitch = std::clamp(value, AudioVoiceDef::MIN_PITCH, AudioVoiceDef::MAX_PITCH); }

void AudioSource::SetMute(bool value) {
  mute = value;
  ApplyVolumes();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
  output = std::move(value);
  device.SetOutput(mainVoice, output);
  for (const OneShot& shot : oneShots) device.SetOutput(shot.voice, output);
}

void AudioSource::ForgetFinishedOneShots() {
  std::erase_if(oneShots, [this](const OneShot& shot) {
    return device.State(shot.voice) == AudioVoiceState::Stopped;
  });
}

void AudioSource::ApplyVolumes() {
  device.SetVolume(mainVoice, Gain(1.0f));
  for (const OneShot& shot : oneShots) device.SetVolume(shot.voice, Gain(shot.volumeScale));
}

}  // namespace engine
