// AssetJson: reading the fields of data assets' JSON documents: every field is optional,
// an unknown field or a value of the wrong kind throws std::runtime_error naming it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.hpp"

namespace OrvelGames::AssetJson {

// Throws unless the document is an object whose fields are all among `known`.
void ExpectFields(const nlohmann::json& document, std::initializer_list<std::string_view> known);

float ReadFloat(const nlohmann::json& document, const char* field, float fallback);
double ReadDouble(const nlohmann::json& document, const char* field, double fallback);
std::uint32_t ReadUInt32(const nlohmann::json& document, const char* field, std::uint32_t fallback);
int ReadInt(const nlohmann::json& document, const char* field, int fallback);
bool ReadBool(const nlohmann::json& document, const char* field, bool fallback);
std::string ReadString(const nlohmann::json& document, const char* field, std::string fallback);
// A clip of the AudioClipLibrary named by the field; throws for a name it does not hold.
std::shared_ptr<const engine::AudioClip> ReadClip(const nlohmann::json& document, const char* field);

// An enumerator spelt by its name, through `fromName`.
template <class E>
E ReadEnum(const nlohmann::json& document, const char* field, E fallback,
           const std::function<std::optional<E>(std::string_view)>& fromName);

// The value of a field, or null when absent.
const nlohmann::json* Find(const nlohmann::json& document, const char* field);
[[noreturn]] void Fail(const char* field, const nlohmann::json& value, std::string_view expected);

template <class E>
E ReadEnum(const nlohmann::json& document, const char* field, E fallback,
           const std::function<std::optional<E>(std::string_view)>& fromName) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  const std::string* name = value->template get_ptr<const std::string*>();
  if (name != nullptr) {
    if (const std::optional<E> e = fromName(*name)) {
      return *e;
    }
  }
  Fail(field, *value, "a known name");
}

}  // namespace OrvelGames::AssetJson
