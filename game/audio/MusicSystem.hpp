// MusicSystem: one music track at a time on one shared, looping source, under the player's
// saved switch. Switching music off pauses the track; switching it on resumes the first
// untyped track of the list if that is the one paused.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/audio/AudioContracts.hpp"
#include "game/audio/Music.hpp"
#include "game/audio/StaticAudioSource.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/persistence/SavedAs.hpp"

namespace OrvelGames::Systems::AudioSystems::MusicSystem {

class MusicSystem : public BaseSystem<MusicSystem>, public IAudioSystem {
 public:
  // Set by the scene before the system wakes.
  std::shared_ptr<engine::AudioMixerGroup> musicMixerGroup;
  std::vector<const Music*> musicList;  // assets owned elsewhere

  void Initialize() override;

  // Blank name: the first track of that type; otherwise the first of that name. Null when
  // none matches.
  const Music* GetMusicData(std::string_view name, MusicType musicType) const;
  // Starts the track unless it is the one already playing; nothing while music is off.
  void Play(std::string_view name, MusicType musicType);
  void Pause();
  // Resumes the paused source when the track found is the one it holds and music is on.
  void UnPause(std::string_view name, MusicType musicType);
  void Stop();
  // Inverts the switch, sends MusicStatusChangedEvent, then resumes (the first untyped
  // track) or pauses; returns the new value.
  bool ChangeMusicStatus();

  bool IsMusicEnabled() const { return isMusicEnabled; }
  void SetIsMusicEnabled(bool value) { isMusicEnabled = value; }
  const std::shared_ptr<engine::AudioMixerGroup>& AudioMixerGroup() const override {
    return musicMixerGroup;
  }
  engine::AudioSource* AudioSource() { return staticAudioSource.AudioSource(); }

  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Music.IsMusicEnabled", &MusicSystem::isMusicEnabled}};
  }

 private:
  StaticAudioSource<Music> staticAudioSource;
  bool isMusicEnabled = true;
};

}  // namespace OrvelGames::Systems::AudioSystems::MusicSystem
