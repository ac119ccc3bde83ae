// AudioPlayer: voice management on the device.
#include "engine/audio/AudioPlayer.hpp"

#include <algorithm>

namespace engine {

// Turns the player's settings into voices on the device, tracking one main voice id and a list of
// one-shots. Volume, mute and output changes are pushed to those ids at once. Ids of finished
// voices may linger, since the device ignores calls on them.
AudioPlayer::AudioPlayer(AudioDevice& device_) : device(&device_) {}

AudioPlayer::~AudioPlayer() { Stop(); }

void AudioPlayer::Rebind(AudioDevice& newDevice) {
  // Must precede the pointer change, because the voice ids mean something only to the device that
  // issued them.
  Stop();
  device = &newDevice;
}

void AudioPlayer::Play() {
  if (!clip) return;
  device->Stop(mainVoice);
  // Start may return 0, which simply leaves the player without a main voice.
  mainVoice = device->Start(AudioVoiceDef{
      .clip = clip, .volume = Gain(1.0f), .pitch = pitch, .loop = loop, .output = output});
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip) return;
  // Pruning here keeps the list from growing with each sound played. Paused one-shots stay, so
  // UnPause can still reach them.
  ForgetFinishedOneShots();
  volumeScale = std::max(volumeScale, 0.0f);
  const AudioVoiceId voice = device->Start(AudioVoiceDef{.clip = std::move(oneShotClip),
                                                        .volume = Gain(volumeScale),
                                                        .pitch = pitch,
                                                        .oneShot = true,
                                                        .output = output});
  // The scale is kept so later volume changes can be reapplied: at volume 0.5 a scale of 0.4 plays
  // at 0.2, and raising the volume to 1 gives 0.4.
  if (voice != 0) oneShots.push_back(OneShot{voice, volumeScale});
}

void AudioPlayer::Pause() {
  device->Pause(mainVoice);
  for (const OneShot& shot : oneShots) device->Pause(shot.voice);
}

void AudioPlayer::UnPause() {
  device->Resume(mainVoice);
  for (const OneShot& shot : oneShots) device->Resume(shot.voice);
}

void AudioPlayer::Stop() {
  device->Stop(mainVoice);
  mainVoice = 0;
  for (const OneShot& shot : oneShots) device->Stop(shot.voice);
  oneShots.clear();
}

bool AudioPlayer::IsPlaying() const {
  if (device->State(mainVoice) == AudioVoiceState::Playing) return true;
  return std::any_of(oneShots.begin(), oneShots.end(), [this](const OneShot& shot) {
    return device->State(shot.voice) == AudioVoiceState::Playing;
  });
}

double AudioPlayer::Time() const { return device->Position(mainVoice); }

void AudioPlayer::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioPlayer::SetPitch(float value) { pitch = std::clamp(value, AudioVoiceDef::MIN_PITCH, AudioVoiceDef::MAX_PITCH); }

void AudioPlayer::SetMute(bool value) {
  // Gain returns 0 while muted and leaves volume untouched, so unmuting brings back the old level.
  mute = value;
  ApplyVolumes();
}

void AudioPlayer::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
  output = std::move(value);
  device->SetOutput(mainVoice, output);
  for (const OneShot& shot : oneShots) device->SetOutput(shot.voice, output);
}

void AudioPlayer::ForgetFinishedOneShots() {
  std::erase_if(oneShots, [this](const OneShot& shot) {
    return device->State(shot.voice) == AudioVoiceState::Stopped;
  });
}

void AudioPlayer::ApplyVolumes() {
  device->SetVolume(mainVoice, Gain(1.0f));
  for (const OneShot& shot : oneShots) device->SetVolume(shot.voice, Gain(shot.volumeScale));
}

}  // namespace engine
