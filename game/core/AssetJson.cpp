// Field readers of the data assets.
#include "game/core/AssetJson.hpp"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipLibrary.hpp"

namespace OrvelGames::AssetJson {

void ExpectFields(const nlohmann::json& document, std::initializer_list<std::string_view> known) {
  if (!document.is_object()) {
    throw std::runtime_error("the document is not an object");
  }
  for (const auto& [field, _] : document.items()) {
    bool found = false;
    for (std::string_view name : known) {
      found = found || field == name;
    }
    if (!found) {
      throw std::runtime_error("unknown field \"" + field + "\"");
    }
  }
}

const nlohmann::json* Find(const nlohmann::json& document, const char* field) {
  const auto value = document.find(field);
  return value == document.end() ? nullptr : &*value;
}

void Fail(const char* field, const nlohmann::json& value, std::string_view expected) {
  throw std::runtime_error("\"" + std::string(field) + "\" is " + value.dump() + ", expected " +
                           std::string(expected));
}

float ReadFloat(const nlohmann::json& document, const char* field, float fallback) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  if (!value->is_number()) {
    Fail(field, *value, "a number");
  }
  return value->get<float>();
}

double ReadDouble(const nlohmann::json& document, const char* field, double fallback) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  if (!value->is_number()) {
    Fail(field, *value, "a number");
  }
  return value->get<double>();
}

std::uint32_t ReadUInt32(const nlohmann::json& document, const char* field, std::uint32_t fallback) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  if (!value->is_number_integer() || value->get<std::int64_t>() < 0 ||
      value->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    Fail(field, *value, "a whole number from 0 to 4294967295");
  }
  return value->get<std::uint32_t>();
}

int ReadInt(const nlohmann::json& document, const char* field, int fallback) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  if (!value->is_number_integer()) {
    Fail(field, *value, "a whole number");
  }
  return value->get<int>();
}

bool ReadBool(const nlohmann::json& document, const char* field, bool fallback) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  if (!value->is_boolean()) {
    Fail(field, *value, "true or false");
  }
  return value->get<bool>();
}

std::string ReadString(const nlohmann::json& document, const char* field, std::string fallback) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  if (!value->is_string()) {
    Fail(field, *value, "a string");
  }
  return value->get<std::string>();
}

std::shared_ptr<const engine::AudioClip> ReadClip(const nlohmann::json& document, const char* field) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return nullptr;
  }
  if (!value->is_string()) {
    Fail(field, *value, "the name of a clip");
  }
  auto clip = engine::AudioClipLibrary::Find(value->get_ref<const std::string&>());
  if (!clip) {
    Fail(field, *value, "the name of a registered clip");
  }
  return clip;
}

}  // namespace OrvelGames::AssetJson
