// StaticAudioSource<T>: the one shared source of an audio system (T is Sound or Music), on
// an object named "SoundAudioSource" or "MusicAudioSource" under the main camera. The
// object goes when the camera's scene unloads; the source is then made again, under the
// camera of the moment (or at the top level when there is none), at its next use.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/audio/AudioContracts.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems::AudioSystems {

class Music;

template <class T>
class StaticAudioSource {
 public:
  StaticAudioSource() = default;
  explicit StaticAudioSource(std::shared_ptr<engine::AudioMixerGroup> mixerGroup)
      : audioMixerGroup(std::move(mixerGroup)) {
    Create();
  }

  // One-shot: the clip once at the data's volume, over whatever plays. Otherwise the
  // source takes the data's clip, volume and pitch and starts, replacing what played.
  void Play(const IListenableData& listenableData, bool playOneShot) {
    engine::AudioSource* source = AudioSource();
    if (playOneShot) {
      source->PlayOneShot(listenableData.Clip(), listenableData.Volume());
      return;
    }
    source->SetClip(listenableData.Clip());
    source->SetVolume(listenableData.Volume());
    source->SetPitch(listenableData.Pitch());
    source->Play();
  }

  engine::AudioSource* AudioSource() {
    if (!audioSource) {
      Create();
    }
    return audioSource.Get();
  }

 private:
  void Create() {
    static const std::string name =
        Utility::Extentions::ExtentionHelpers::GetLastType(Utilities::FullTypeName<T>()) +
        "AudioSource";
    engine::GameObject* object = engine::GameObject::Create(name);
    if (engine::Camera* camera = Orvel::GetSystem<Cameras::CameraSystem>()->MainCamera()) {
      object->transform().SetParent(&camera->transform(), false);
      object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(audioMixerGroup);
    source->SetPlayOnAwake(false);
    source->SetLoop(std::is_same_v<T, Music>);
    audioSource = source;
  }

  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup;
};

}  // namespace OrvelGames::Systems::AudioSystems
