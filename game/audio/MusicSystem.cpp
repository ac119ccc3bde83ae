// Music: look-up, play, pause and resume, the switch.
#include "game/audio/MusicSystem.hpp"

#include "game/audio/ListenableLookup.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/AudioEvents.hpp"

namespace OrvelGames::Systems::AudioSystems::MusicSystem {

// Keeps one track on a shared source, with the saved switch deciding whether Play and UnPause may
// act. Tracks are looked up in musicList and compared with the source by clip, so two entries
// sharing a clip count as the same track. The source is built here because it needs the mixer
// group the scene has set by now.
void MusicSystem::Initialize() {
  BaseSystem::Initialize();
  staticAudioSource = StaticAudioSource<Music>(musicMixerGroup);
}

const Music* MusicSystem::GetMusicData(std::string_view name, MusicType musicType) const {
  return FindListenable(musicList, name, musicType);
}

void MusicSystem::Play(std::string_view name, MusicType musicType) {
  const Music* music = GetMusicData(name, musicType);
  if (music == nullptr || !isMusicEnabled) {
    return;
  }
  engine::AudioSource* source = AudioSource();
  // A matching clip that is not playing, such as a paused one, still goes through Play.
  if (music->Clip() != source->Clip() || !source->IsPlaying()) {
    staticAudioSource.Play(*music, false);
  }
}

void MusicSystem::Pause() {
  engine::AudioSource* source = AudioSource();
  if (source->IsPlaying()) {
    source->Pause();
  }
}

void MusicSystem::UnPause(std::string_view name, MusicType musicType) {
  engine::AudioSource* source = AudioSource();
  if (source->IsPlaying()) {
    return;
  }
  const Music* music = GetMusicData(name, musicType);
  // The clip test keeps a different track from waking whatever the source holds.
  if (music != nullptr && isMusicEnabled && music->Clip() == source->Clip()) {
    source->UnPause();
  }
}

void MusicSystem::Stop() { AudioSource()->Stop(); }

bool MusicSystem::ChangeMusicStatus() {
  // Flipped first, since UnPause tests the new value.
  isMusicEnabled = !isMusicEnabled;
  EventExtensions::Send(Events::MusicStatusChangedEvent::Create(isMusicEnabled));
  if (isMusicEnabled) {
    UnPause({}, MusicType::None);
  } else {
    Pause();
  }
  return isMusicEnabled;
}

}  // namespace OrvelGames::Systems::AudioSystems::MusicSystem
