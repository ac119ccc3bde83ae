// LevelAssets: the level list as the game plays it. Every file of a list becomes a
// LevelData asset: its id is the file's name without the extension, its controller class
// and camera margins come from the file, and its content template builds the board, the
// queues, the lot and the CustomLevelController at the root.
#pragma once

#include <filesystem>

#include "game/flow/BaseLevel.hpp"

namespace content {

class LevelAssets {
 public:
  // Reads every level of the list (LevelFileError names the first bad file or the list);
  // what was in use stays in use when reading fails.
  static void UseList(const std::filesystem::path& listFile);
  // A list of that one level, which play starts at and returns to: the level twice, as
  // entry 0 of a list is never played.
  static void UseLevel(const std::filesystem::path& levelFile);
  // The levels in use; the shipped list when none was chosen.
  static const OrvelGames::Systems::Levels::Data::AllLevels& Current();
  // The file a level of Current() was read from; empty for another level.
  static std::filesystem::path FileOf(const OrvelGames::Systems::Levels::ILevel* level);
};

}  // namespace content
