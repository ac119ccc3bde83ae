// AudioMixerSettings: the volumes of the game's mixer groups, authored as JSON with every
// field optional:
//   {"master": 1, "sound": 1, "music": 0.45}
// Groups() makes the master group with the sound and music groups under it.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioMixerGroup.hpp"

namespace OrvelGames::Systems::AudioSystems {

struct AudioMixerGroups {
  std::shared_ptr<engine::AudioMixerGroup> master;
  std::shared_ptr<engine::AudioMixerGroup> sound;
  std::shared_ptr<engine::AudioMixerGroup> music;
};

class AudioMixerSettings {
 public:
  float master = 1.0f;  // linear gain of everything
  float sound = 1.0f;   // linear gain of the effects
  float music = 0.45f;  // linear gain of the music, under the effects

  // The groups "Master", "Sound" and "Music" at these volumes.
  AudioMixerGroups Groups() const;

  // Throws std::runtime_error naming an unknown field or a value that is not a number.
  static AudioMixerSettings FromJson(const nlohmann::json& document);
};

}  // namespace OrvelGames::Systems::AudioSystems
