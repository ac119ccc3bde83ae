// Sound: a sound-effect data asset, authored as JSON with every field optional:
//   {"type": "ButtonClick", "name": "Click", "clip": "Click", "volume": 0.75, "pitch": 1}
// "clip" names a clip of the engine's AudioClipLibrary.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/audio/AudioContracts.hpp"

namespace OrvelGames::Systems::AudioSystems {

struct SoundDef {
  SoundType type = SoundType::None;
  std::string name{};
  std::shared_ptr<const engine::AudioClip> clip{};
  float volume = 0.75f;  // linear gain of the one-shot
  float pitch = 1.0f;    // playback rate
};

class Sound final : public ISoundData {
 public:
  Sound() = default;
  explicit Sound(SoundDef def) : def(std::move(def)) {}

  std::int32_t Type() const override { return static_cast<std::int32_t>(def.type); }
  SoundType TypeEnum() const override { return def.type; }
  const std::string& Name() const override { return def.name; }
  const std::shared_ptr<const engine::AudioClip>& Clip() const override { return def.clip; }
  float Volume() const override { return def.volume; }
  float Pitch() const override { return def.pitch; }

  // Throws std::runtime_error naming an unknown field, a value of the wrong kind, an unknown
  // type or a clip the library does not hold.
  static Sound FromJson(const nlohmann::json& document);

 private:
  SoundDef def;
};

}  // namespace OrvelGames::Systems::AudioSystems
