// Field readers of the data assets.
#include "game/core/AssetJson.hpp"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipLibrary.hpp"

namespace OrvelGames::AssetJson {

// Reads typed fields from a JSON object, giving a fallback for an absent field and throwing for a
// bad one. The number, boolean and string readers hand Read a check and a phrase for the error;
// Read finds the field, checks it, then converts it or calls Fail. A reader sees only its own
// field, so a misspelt name goes unnoticed unless ExpectFields is called too.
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

// The pointer leads into the document itself, so it must not outlive it. A field holding JSON null
// still gives a pointer, so the readers treat it as a wrong value, not as an absent field.
const nlohmann::json* Find(const nlohmann::json& document, const char* field) {
  const auto value = document.find(field);
  return value == document.end() ? nullptr : &*value;
}

// The value is printed as JSON, so a string keeps its quotes: "volume" is "loud", expected a
// number.
void Fail(const char* field, const nlohmann::json& value, std::string_view expected) {
  throw std::runtime_error("\"" + std::string(field) + "\" is " + value.dump() + ", expected " +
                           std::string(expected));
}

namespace {

// The field's value as T when `valid` accepts it; the fallback when the field is absent.
template <class T, class Valid>
T Read(const nlohmann::json& document, const char* field, T fallback, Valid valid,
       std::string_view expected) {
  const nlohmann::json* value = Find(document, field);
  if (value == nullptr) {
    return fallback;
  }
  // The check must come before get, which converts between kinds of number without complaint: 2.7
  // read as an int would become 2.
  if (!valid(*value)) {
    Fail(field, *value, expected);
  }
  return value->get<T>();
}

bool IsNumber(const nlohmann::json& v) { return v.is_number(); }
// Goes by how the number is written: 3 passes, 3.0 is parsed as a floating-point value and does
// not.
bool IsInteger(const nlohmann::json& v) { return v.is_number_integer(); }
bool IsBoolean(const nlohmann::json& v) { return v.is_boolean(); }
bool IsString(const nlohmann::json& v) { return v.is_string(); }
// A value too large for a signed 64-bit integer turns negative in get and fails the first
// comparison; 4294967296 fails the second.
bool IsUInt32(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
         v.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

float ReadFloat(const nlohmann::json& document, const char* field, float fallback) {
  return Read(document, field, fallback, IsNumber, "a number");
}

double ReadDouble(const nlohmann::json& document, const char* field, double fallback) {
  return Read(document, field, fallback, IsNumber, "a number");
}

std::uint32_t ReadUInt32(const nlohmann::json& document, const char* field, std::uint32_t fallback) {
  return Read(document, field, fallback, IsUInt32, "a whole number from 0 to 4294967295");
}

int ReadInt(const nlohmann::json& document, const char* field, int fallback) {
  return Read(document, field, fallback, IsInteger, "a whole number");
}

bool ReadBool(const nlohmann::json& document, const char* field, bool fallback) {
  return Read(document, field, fallback, IsBoolean, "true or false");
}

std::string ReadString(const nlohmann::json& document, const char* field, std::string fallback) {
  return Read(document, field, std::move(fallback), IsString, "a string");
}

// A null result means the field is absent, since a value of the wrong kind and an unknown clip
// name both end in Fail.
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
