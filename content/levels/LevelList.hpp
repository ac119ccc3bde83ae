// LevelList: the order in which the levels are played, read from list.json: an object whose
// "levels" entry lists level files by name, relative to the list's folder.
#pragma once

#include <filesystem>
#include <vector>

namespace content {

class LevelList {
 public:
  // The shipped list: levels/list.json of the content directory.
  static std::filesystem::path ShippedPath();
  // The level files in play order; LevelFileError for a malformed list.
  static std::vector<std::filesystem::path> Read(const std::filesystem::path& listFile);
  // A level's solution, saved beside it as NNN.replay.json.
  static std::filesystem::path ReplayPathOf(const std::filesystem::path& levelFile);
};

}  // namespace content
