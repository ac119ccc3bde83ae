// Level list reading.
#include "content/levels/LevelList.hpp"

#include "content/ContentDirectory.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelJson.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace content {

// Finds and reads the play order of the levels and derives where a level's replay lies. Read
// checks each entry as it goes and throws at the first bad one, so a caller gets the whole list or
// none of it. It does not open the level files themselves.
std::filesystem::path LevelList::ShippedPath() {
  return ContentDirectory::Path() / "levels" / "list.json";
}

std::vector<std::filesystem::path> LevelList::Read(const std::filesystem::path& listFile) {
  const std::string text = ReadTextFile(listFile);
  const std::string name = listFile.string();
  const nlohmann::json document = ParseLevelJson(text, name);
  // contains comes before the lookup because operator[] on a const document must not be given a
  // missing key.
  if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
    throw LevelFileError(name, "levels", "missing or not a list of level files");
  }
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < document["levels"].size(); ++i) {
    const auto& entry = document["levels"][i];
    if (!entry.is_string()) throw LevelFileError(name, fmt::format("levels[{}]", i), "not a file name");
    const std::filesystem::path file(entry.get<std::string>());
    // Names stay inside the list's folder.
    if (file.empty() || file.is_absolute() || file.has_parent_path()) {
      throw LevelFileError(name, fmt::format("levels[{}]", i), "not a plain file name");
    }
    // For a list at levels/list.json the entry "001.json" becomes levels/001.json.
    files.push_back(listFile.parent_path() / file);
  }
  return files;
}

std::filesystem::path LevelList::ReplayPathOf(const std::filesystem::path& levelFile) {
  std::filesystem::path replay = levelFile;
  // Just the last extension is replaced: 001.json becomes 001.replay.json.
  replay.replace_extension(".replay.json");
  return replay;
}

}  // namespace content
