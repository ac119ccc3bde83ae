// The contracts of what plays: listenable data (a clip with its volume and pitch), sound and
// music data, things that own a source, things that carry sounds, and the audio systems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/audio/AudioTypes.hpp"

namespace OrvelGames::Systems::AudioSystems {

class Sound;

class IListenableData {
 public:
  virtual ~IListenableData() = default;
  virtual std::int32_t Type() const = 0;  // the value of the data's kind
  virtual const std::string& Name() const = 0;
  virtual const std::shared_ptr<const engine::AudioClip>& Clip() const = 0;
  virtual float Volume() const = 0;
  virtual float Pitch() const = 0;
};

class ISoundData : public IListenableData {
 public:
  virtual SoundType TypeEnum() const = 0;
};

class IMusicData : public IListenableData {
 public:
  virtual bool Loop() const = 0;
  virtual MusicType TypeEnum() const = 0;
};

class IListenable {
 public:
  virtual ~IListenable() = default;
  virtual engine::AudioSource* AudioSource() = 0;
};

class ISoundable : public IListenable {
 public:
  virtual const std::vector<const Sound*>& Sounds() const = 0;
};

class IAudioSystem {
 public:
  virtual ~IAudioSystem() = default;
  virtual const std::shared_ptr<engine::AudioMixerGroup>& AudioMixerGroup() const = 0;
};

}  // namespace OrvelGames::Systems::AudioSystems
