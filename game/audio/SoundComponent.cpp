// A per-object sound source set up from its sounds and audioable settings.
#include "game/audio/SoundComponent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "game/audio/SoundSystem.hpp"

namespace OrvelGames::Systems::AudioSystems::SoundSystem {

// Prepares the object's own source and hands its sounds to the sound system for playing. Start
// routes and configures the source, then publishes it through audioSource; until then
// AudioSource() yields null and SoundSystem::Play does nothing. Play picks a sound by type and
// leaves the switch test to that system.
void SoundComponent::Start() {
  if (sounds.empty()) {
    engine::Log::Info(" Sound Component of gameobject: {} does not have sound, destroying component...",
                      name());
    engine::DestroyImmediate(this);
    // This object has just been destroyed, so no member may be touched after the call.
    return;
  }
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (source == nullptr) {
    source = gameObject().AddComponent<engine::AudioSource>();
  }
  source->SetOutputAudioMixerGroup(Orvel::GetSystem<SoundSystem>()->soundMixerGroup);
  source->SetPlayOnAwake(false);
  // Loading the first sound lets SoundSystem::Play start the source itself when idle; sounds with
  // other clips go out as one-shots.
  source->SetClip(sounds[0] != nullptr ? sounds[0]->Clip() : nullptr);
  // Without settings, a source already on the object keeps its own values.
  if (audioableData != nullptr) {
    const ThreeDSoundSettings& threeD = audioableData->ThreeDSoundSettings();
    source->SetPriority(audioableData->Priority());
    source->SetVolume(audioableData->Volume());
    source->SetPitch(audioableData->Pitch());
    source->SetPanStereo(audioableData->StereoPan());
    source->SetSpatialBlend(audioableData->SpatialBlend());
    source->SetReverbZoneMix(audioableData->ReverbZoneMix());
    source->SetDopplerLevel(threeD.dopplerLevel);
    source->SetSpread(threeD.spread);
    source->SetMinDistance(threeD.distanceMin);
    source->SetMaxDistance(threeD.distanceMax);
    source->SetRolloffMode(threeD.volumeRolloff);
    if (threeD.volumeRolloff == engine::AudioRolloffMode::Custom) {
      source->SetCustomRolloffCurve(threeD.distanceCurve);
    }
  }
  audioSource = source;
}

void SoundComponent::Play(SoundType soundType) {
  for (const Sound* sound : sounds) {
    // Null entries are skipped, and among sounds of equal type the earliest wins.
    if (sound != nullptr && sound->TypeEnum() == soundType) {
      Orvel::GetSystem<SoundSystem>()->Play(this, sound);
      return;
    }
  }
}

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem
