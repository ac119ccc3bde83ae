// Reading a sound asset.
#include "game/audio/Sound.hpp"

#include <nlohmann/json.hpp>

#include "game/core/AssetJson.hpp"

namespace OrvelGames::Systems::AudioSystems {

// Builds a sound asset by checking the document's field names, then reading each field over the
// defaults of SoundDef.
Sound Sound::FromJson(const nlohmann::json& document) {
  using namespace AssetJson;
  ExpectFields(document, {"type", "name", "clip", "volume", "pitch"});
  SoundDef def;
  def.type = ReadEnum<SoundType>(document, "type", def.type, SoundTypeFromName);
  def.name = ReadString(document, "name", def.name);
  def.clip = ReadClip(document, "clip");
  // With "volume" absent the 0.75 already in def stays; the clip has no such fallback argument.
  def.volume = ReadFloat(document, "volume", def.volume);
  def.pitch = ReadFloat(document, "pitch", def.pitch);
  return Sound(std::move(def));
}

}  // namespace OrvelGames::Systems::AudioSystems
