// SoundSystem: sound effects under the player's saved switch. User-interface sounds play as
// one-shots on one shared source; objects with a SoundComponent play on their own sources.
// Switching sound off silences what starts from then on, not what already plays.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/audio/AudioContracts.hpp"
#include "game/audio/Sound.hpp"
#include "game/audio/StaticAudioSource.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/persistence/SavedAs.hpp"

namespace OrvelGames::Systems::AudioSystems::SoundSystem {

class SoundSystem : public BaseSystem<SoundSystem>, public IAudioSystem {
 public:
  // Set by the scene before the system wakes.
  std::shared_ptr<engine::AudioMixerGroup> soundMixerGroup;
  std::vector<const Sound*> uiSounds;  // assets owned elsewhere

  void Initialize() override;

  // Blank name: the first user-interface sound of that type. Otherwise the first of that
  // name, whatever its type. Null when none matches.
  const Sound* GetSoundData(std::string_view name, SoundType soundType) const;
  // The given sound, else the one GetSoundData finds, once on the user-interface source.
  void PlayUI(const Sound* soundData, std::string_view name = {},
              SoundType soundType = SoundType::None);
  // On the soundable's own source: its clip with its own settings when that clip is the
  // sound's and it is idle, else the sound's clip as a one-shot at the sound's volume.
  void Play(ISoundable* soundable, const Sound* sound);
  // Inverts the switch, sends SoundStatusChangedEvent, returns the new value.
  bool ChangeSoundStatus();

  bool IsSoundEnabled() const { return isSoundEnabled; }
  void SetIsSoundEnabled(bool value) { isSoundEnabled = value; }
  const std::shared_ptr<engine::AudioMixerGroup>& AudioMixerGroup() const override {
    return soundMixerGroup;
  }
  engine::AudioSource* AudioSource() { return uiStaticAudioSource.AudioSource(); }

  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Sound.IsSoundEnabled", &SoundSystem::isSoundEnabled}};
  }

 private:
  StaticAudioSource<Sound> uiStaticAudioSource;
  bool isSoundEnabled = true;
};

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem
