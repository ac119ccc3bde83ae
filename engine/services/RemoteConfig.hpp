// RemoteConfig: values the publisher may tune without a new build, each kept as JSON text by
// key. On the desktop they come from a shipped default file, overridden key by key by
// "remote_config.json" in the persistent data directory. A file that is missing is no
// error; one that is not a JSON object is reported with its name and the problem and
// contributes nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfig {
 public:
  static constexpr std::string_view OVERRIDE_FILE_NAME = "remote_config.json";

  // Reads the defaults (none for an empty path), then the override of the data directory;
  // replaces what was held.
  static void Load(const std::filesystem::path& defaultsFile);
  // The value of `key` as JSON text ("2", "\"text\"", "{...}"), or empty when unknown.
  static std::string GetJson(std::string_view key);
  static void Clear();

 private:
  static void Merge(const std::filesystem::path& file, bool required);
  static std::map<std::string, std::string, std::less<>>& values();
};

}  // namespace engine
