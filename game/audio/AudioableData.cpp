// Reading an audioable-data asset.
#include "game/audio/AudioableData.hpp"

#include <nlohmann/json.hpp>

#include "game/core/AssetJson.hpp"

namespace OrvelGames::Systems::AudioSystems {
namespace {

// Builds an AudioableData from a JSON document, starting from default settings and replacing the
// fields that are present. FromJson reads the flat fields and passes the nested 3D object to
// ReadThreeD, which in turn uses RolloffFromName for the rolloff mode and ReadCurve for the
// distance curve. Both levels list their accepted fields before reading, so a new field must be
// added to that list as well as read.
std::optional<engine::AudioRolloffMode> RolloffFromName(std::string_view name) {
  if (name == "Logarithmic") return engine::AudioRolloffMode::Logarithmic;
  if (name == "Linear") return engine::AudioRolloffMode::Linear;
  if (name == "Custom") return engine::AudioRolloffMode::Custom;
  return std::nullopt;
}

// An absent field returns the fallback. A present one must be a non-empty array of number pairs,
// such as [[0, 1], [10, 0]], and its keys keep the document's order.
std::vector<engine::AudioCurveKey> ReadCurve(const nlohmann::json& document, const char* field,
                                             std::vector<engine::AudioCurveKey> fallback) {
  const nlohmann::json* value = AssetJson::Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  std::vector<engine::AudioCurveKey> keys;
  if (value->is_array()) {
    for (const nlohmann::json& key : *value) {
      if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
        // Drops the keys already read, so one bad entry rejects the whole curve: [[0, 1], [5]]
        // ends up empty and reaches Fail below.
        keys.clear();
        break;
      }
      keys.push_back({key[0].get<float>(), key[1].get<float>()});
    }
  }
  // Empty covers three cases at once: a value that is not an array, an array without entries, and
  // a malformed key.
  if (keys.empty()) {
    AssetJson::Fail(field, *value, "a list of [time, value] keys");
  }
  return keys;
}

ThreeDSoundSettings ReadThreeD(const nlohmann::json& document) {
  using namespace AssetJson;
  ExpectFields(document, {"dopplerLevel", "spread", "volumeRolloff", "distanceMin", "distanceMax",
                          "distanceCurve"});
  ThreeDSoundSettings s;
  s.dopplerLevel = ReadFloat(document, "dopplerLevel", s.dopplerLevel);
  s.spread = ReadFloat(document, "spread", s.spread);
  s.volumeRolloff = ReadEnum<engine::AudioRolloffMode>(document, "volumeRolloff", s.volumeRolloff,
                                                       RolloffFromName);
  s.distanceMin = ReadFloat(document, "distanceMin", s.distanceMin);
  s.distanceMax = ReadFloat(document, "distanceMax", s.distanceMax);
  s.distanceCurve = ReadCurve(document, "distanceCurve", s.distanceCurve);
  return s;
}

}  // namespace

AudioableData AudioableData::FromJson(const nlohmann::json& document) {
  using namespace AssetJson;
  ExpectFields(document, {"priority", "volume", "pitch", "stereoPan", "spatialBlend",
                          "reverbZoneMix", "threeDSoundSettings"});
  AudioableData data;
  data.priority = ReadInt(document, "priority", data.priority);
  data.volume = ReadFloat(document, "volume", data.volume);
  data.pitch = ReadFloat(document, "pitch", data.pitch);
  data.stereoPan = ReadFloat(document, "stereoPan", data.stereoPan);
  data.spatialBlend = ReadFloat(document, "spatialBlend", data.spatialBlend);
  data.reverbZoneMix = ReadFloat(document, "reverbZoneMix", data.reverbZoneMix);
  // Without this object the 3D settings keep their defaults; with it, fields left out inside still
  // fall back one by one.
  if (const nlohmann::json* threeD = Find(document, "threeDSoundSettings")) {
    data.threeDSoundSettings = ReadThreeD(*threeD);
  }
  return data;
}

}  // namespace OrvelGames::Systems::AudioSystems
