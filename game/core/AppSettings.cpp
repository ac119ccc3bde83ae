// Reading the app settings asset.
#include "game/core/AppSettings.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace OrvelGames::Systems::App {
namespace {

// Builds an AppSettings value from a parsed JSON object. Tables pair each accepted spelling with
// its enumerator: ReadName searches them by name, and ToString walks the quality table the other
// way. FromJson refuses unknown fields first, then reads each field with the default-constructed
// value as its fallback.
template <class E, std::size_t N>
E ReadName(const nlohmann::json& document, const char* field,
           const std::array<std::pair<std::string_view, E>, N>& names, E fallback) {
  const auto value = document.find(field);
  if (value == document.end()) {
    return fallback;
  }
  // Built before the value is checked, because both a wrong spelling and a value that is no string
  // end in the error below. Names match exactly, so "high" is refused.
  std::string expected;
  for (const auto& [name, _] : names) {
    expected += (expected.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  }
  if (value->is_string()) {
    for (const auto& [name, e] : names) {
      if (value->get_ref<const std::string&>() == name) {
        return e;
      }
    }
  }
  throw std::runtime_error("\"" + std::string(field) + "\" is " + value->dump() +
                           ", expected one of " + expected);
}

constexpr std::array<std::pair<std::string_view, AppQuality>, 3> kQualities{{
    {"Low", AppQuality::Low},
    {"Medium", AppQuality::Medium},
    {"High", AppQuality::High},
}};
constexpr std::array<std::pair<std::string_view, SaveFormat>, 2> kFormats{{
    {"Binary", SaveFormat::Binary},
    {"JSON", SaveFormat::JSON},
}};
constexpr std::array<std::pair<std::string_view, engine::LogLevel>, 4> kLogLevels{{
    {"Info", engine::LogLevel::Info},
    {"Warning", engine::LogLevel::Warning},
    {"Error", engine::LogLevel::Error},
    {"None", engine::LogLevel::None},
}};

}  // namespace

std::string_view ToString(AppQuality quality) {
  for (const auto& [name, value] : kQualities) {
    if (value == quality) {
      return name;
    }
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "High";
}

// FromJson assigns the field directly instead, so parsing alone leaves the engine's filter as it
// was.
void AppSettings::SetEngineLogType(engine::LogLevel value) {
  engineLogType = value;
  engine::Log::SetFilter(value);
}

AppSettings AppSettings::FromJson(const nlohmann::json& document) {
  if (!document.is_object()) {
    throw std::runtime_error("the document is not an object");
  }
  // ReadName looks only for the field it is given, so without this pass a misspelt "savFormat"
  // would go unnoticed and leave the default JSON in place.
  for (const auto& [field, _] : document.items()) {
    if (field != "qualityLevel" && field != "saveFormat" && field != "engineLogType") {
      throw std::runtime_error("unknown field \"" + field + "\"");
    }
  }
  AppSettings settings;
  settings.qualityLevel = ReadName(document, "qualityLevel", kQualities, settings.qualityLevel);
  settings.saveFormat = ReadName(document, "saveFormat", kFormats, settings.saveFormat);
  settings.engineLogType = ReadName(document, "engineLogType", kLogLevels, settings.engineLogType);
  return settings;
}

}  // namespace OrvelGames::Systems::App
