// SoundComponent: sound effects of one object, played on its own source through the sound
// system. At start the source is found or added, routed to the sound mixer group and given
// the first sound's clip and the object's audioable settings; an object without sounds
// loses the component.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/audio/AudioContracts.hpp"
#include "game/audio/AudioableData.hpp"
#include "game/audio/Sound.hpp"

namespace OrvelGames::Systems::AudioSystems::SoundSystem {

class SoundComponent : public engine::Component, public ISoundable {
 public:
  // Set by the template; the assets are owned elsewhere.
  const AudioableData* audioableData = nullptr;
  std::vector<const Sound*> sounds;

  void Start() override;
  // The first sound of that type, through SoundSystem::Play; nothing when there is none.
  void Play(SoundType soundType);

  const std::vector<const Sound*>& Sounds() const override { return sounds; }
  engine::AudioSource* AudioSource() override { return audioSource.Get(); }

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem
