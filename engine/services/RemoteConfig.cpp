// Remote values from the shipped defaults and the data directory's override.
#include "engine/services/RemoteConfig.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"

#include <nlohmann/json.hpp>

namespace engine {

// Keeps tunable values as JSON text in one process-wide map, created on first use. Load empties
// it, then merges the defaults and after them the data directory's override, so the later file
// wins for equal keys. GetJson looks up one key in the result.
std::map<std::string, std::string, std::less<>>& RemoteConfig::values() {
  static std::map<std::string, std::string, std::less<>> held;
  return held;
}

void RemoteConfig::Load(const std::filesystem::path& defaultsFile) {
  values().clear();
  if (!defaultsFile.empty()) Merge(defaultsFile, true);
  Merge(Application::persistentDataPath() / OVERRIDE_FILE_NAME, false);
}

void RemoteConfig::Merge(const std::filesystem::path& file, bool required) {
  std::error_code error;
  // The error_code overload reports a failed check as "not found" instead of throwing.
  if (!std::filesystem::exists(file, error)) {
    if (required) Log::Warning("Remote configuration '{}' not found; the built-in values hold", file.string());
    return;
  }
  if (std::filesystem::is_directory(file, error)) {
    Log::Error("Remote configuration '{}' is a directory, not a JSON file; it is ignored", file.string());
    return;
  }
  const auto text = AtomicFile::Read(file);
  if (!text) {
    Log::Error("Remote configuration '{}' cannot be read; it is ignored", file.string());
    return;
  }
  nlohmann::json document;
  try {
    // Parsing goes into a local document, so a malformed file leaves the values merged before it
    // untouched.
    document = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& parseError) {
    Log::Error("Remote configuration '{}' is not valid JSON ({}); it is ignored", file.string(),
               parseError.what());
    return;
  }
  if (!document.is_object()) {
    Log::Error("Remote configuration '{}' must hold a JSON object of values by key; it is ignored",
               file.string());
    return;
  }
  // Replaces whole values: an override {"a":{"x":1}} drops the other fields of a default "a".
  // Strings keep their JSON quotes in the dumped text.
  for (const auto& [key, value] : document.items()) values()[key] = value.dump();
}

std::string RemoteConfig::GetJson(std::string_view key) {
  const auto found = values().find(key);
  return found != values().end() ? found->second : std::string();
}

void RemoteConfig::Clear() { values().clear(); }

}  // namespace engine
