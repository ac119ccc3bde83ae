// Reading a music asset.
#include "game/audio/Music.hpp"

#include <nlohmann/json.hpp>

#include "game/core/AssetJson.hpp"

namespace OrvelGames::Systems::AudioSystems {

// Builds a music asset by checking the document's field names, filling a MusicDef and moving it
// into the immutable Music.
Music Music::FromJson(const nlohmann::json& document) {
  using namespace AssetJson;
  ExpectFields(document, {"type", "name", "clip", "volume", "pitch", "loop"});
  MusicDef def;
  // Reads pass the default as fallback: {"name": "Lot"} gives volume 0.75, pitch 1 and no loop.
  def.type = ReadEnum<MusicType>(document, "type", def.type, MusicTypeFromName);
  def.name = ReadString(document, "name", def.name);
  def.clip = ReadClip(document, "clip");
  def.volume = ReadFloat(document, "volume", def.volume);
  def.pitch = ReadFloat(document, "pitch", def.pitch);
  def.loop = ReadBool(document, "loop", def.loop);
  return Music(std::move(def));
}

}  // namespace OrvelGames::Systems::AudioSystems
