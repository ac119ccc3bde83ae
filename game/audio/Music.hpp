// Music: a music-track data asset, authored as JSON with every field optional:
//   {"type": "Music1", "name": "Lot", "clip": "MusicLoop", "volume": 0.75, "pitch": 1, "loop": true}
// The music source loops whatever it plays; `loop` is the author's note of how the clip is
// made and is not read by the music system.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/audio/AudioContracts.hpp"

namespace OrvelGames::Systems::AudioSystems {

struct MusicDef {
  MusicType type = MusicType::None;
  std::string name{};
  std::shared_ptr<const engine::AudioClip> clip{};
  float volume = 0.75f;  // linear gain
  float pitch = 1.0f;    // playback rate
  bool loop = false;
};

class Music final : public IMusicData {
 public:
  Music() = default;
  explicit Music(MusicDef def) : def(std::move(def)) {}

  std::int32_t Type() const override { return static_cast<std::int32_t>(def.type); }
  MusicType TypeEnum() const override { return def.type; }
  const std::string& Name() const override { return def.name; }
  const std::shared_ptr<const engine::AudioClip>& Clip() const override { return def.clip; }
  float Volume() const override { return def.volume; }
  float Pitch() const override { return def.pitch; }
  bool Loop() const override { return def.loop; }

  // Throws std::runtime_error as Sound::FromJson does.
  static Music FromJson(const nlohmann::json& document);

 private:
  MusicDef def;
};

}  // namespace OrvelGames::Systems::AudioSystems
