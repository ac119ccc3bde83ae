// Sound effects: look-up, user-interface and per-object playing, the switch.
#include "game/audio/SoundSystem.hpp"

#include "game/audio/ListenableLookup.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/AudioEvents.hpp"

namespace OrvelGames::Systems::AudioSystems::SoundSystem {

// Plays effects on two routes under one switch: interface sounds on a shared source, object sounds
// on the source each ISoundable supplies. The switch is tested when a sound starts, so flipping it
// leaves running sources alone.
void SoundSystem::Initialize() {
  BaseSystem::Initialize();
  uiStaticAudioSource = StaticAudioSource<Sound>(soundMixerGroup);
}

const Sound* SoundSystem::GetSoundData(std::string_view name, SoundType soundType) const {
  return FindListenable(uiSounds, name, soundType);
}

void SoundSystem::PlayUI(const Sound* soundData, std::string_view name, SoundType soundType) {
  // A given sound wins; name and type matter only when it is null.
  if (soundData == nullptr) {
    soundData = GetSoundData(name, soundType);
  }
  if (soundData != nullptr && isSoundEnabled) {
    uiStaticAudioSource.Play(*soundData, true);
  }
}

void SoundSystem::Play(ISoundable* soundable, const Sound* sound) {
  if (soundable == nullptr || sound == nullptr || !isSoundEnabled) {
    return;
  }
  engine::AudioSource* source = soundable->AudioSource();
  if (source == nullptr) {
    return;
  }
  // A plain start uses the source's volume, not the sound's. Triggering the same clip twice
  // quickly starts the source, then layers a one-shot over it instead of cutting it short.
  if (!source->IsPlaying() && source->Clip() == sound->Clip()) {
    source->Play();
  } else {
    source->PlayOneShot(sound->Clip(), sound->Volume());
  }
}

bool SoundSystem::ChangeSoundStatus() {
  isSoundEnabled = !isSoundEnabled;
  EventExtensions::Send(Events::SoundStatusChangedEvent::Create(isSoundEnabled));
  return isSoundEnabled;
}

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem
