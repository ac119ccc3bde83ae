// AudioableData: the mixing and 3D settings a SoundComponent gives its source, authored as
// JSON with every field optional:
//   {"priority": 128, "volume": 1, "pitch": 1, "stereoPan": 0, "spatialBlend": 1,
//    "reverbZoneMix": 1, "threeDSoundSettings": {"dopplerLevel": 1, "spread": 0,
//    "volumeRolloff": "Custom", "distanceMin": 1, "distanceMax": 500,
//    "distanceCurve": [[0, 1], [1, 0]]}}
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "game/audio/ThreeDSoundSettings.hpp"

namespace OrvelGames::Systems::AudioSystems {

class IAudioableData {
 public:
  virtual ~IAudioableData() = default;
  virtual int Priority() const = 0;
  virtual float Volume() const = 0;
  virtual float Pitch() const = 0;
  virtual float StereoPan() const = 0;
  virtual float SpatialBlend() const = 0;
  virtual float ReverbZoneMix() const = 0;
  virtual const AudioSystems::ThreeDSoundSettings& ThreeDSoundSettings() const = 0;
};

class AudioableData final : public IAudioableData {
 public:
  int priority = 128;  // 0 highest .. 256 lowest
  float volume = 1.0f;
  float pitch = 1.0f;
  float stereoPan = 0.0f;     // -1 left .. 1 right
  float spatialBlend = 1.0f;  // 0 flat .. 1 fully 3D
  float reverbZoneMix = 1.0f;
  AudioSystems::ThreeDSoundSettings threeDSoundSettings{};

  int Priority() const override { return priority; }
  float Volume() const override { return volume; }
  float Pitch() const override { return pitch; }
  float StereoPan() const override { return stereoPan; }
  float SpatialBlend() const override { return spatialBlend; }
  float ReverbZoneMix() const override { return reverbZoneMix; }
  const AudioSystems::ThreeDSoundSettings& ThreeDSoundSettings() const override {
    return threeDSoundSettings;
  }

  // Throws std::runtime_error naming an unknown field or a value of the wrong kind
  // ("volumeRolloff": "Logarithmic", "Linear" or "Custom"; a curve key is [time, value]).
  static AudioableData FromJson(const nlohmann::json& document);
};

}  // namespace OrvelGames::Systems::AudioSystems
