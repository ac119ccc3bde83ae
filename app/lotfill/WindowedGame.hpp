// WindowedGame: the content of the game in a window: the first scene with the systems, then
// the levels one after another, from the shipped list or a single level file.
#pragma once

#include <filesystem>
#include <string>

namespace lotfill {

struct GameOptions {
  // Play this one level again and again; empty plays the shipped list from its second entry.
  std::filesystem::path level;
  // A quality level that replaces the app settings' one once the systems have started.
  std::string quality;
  // "currency" opens the currency scene and "rigged" the rigged vehicle's instead of the
  // levels; empty plays the levels.
  std::string scene;
};

// Entry of the list where play starts and where it goes on after the last level.
inline constexpr std::size_t LOOP_LEVEL_INDEX = 1;

// Registers the content and loads the first scene; the levels follow from the next frame.
void LoadGame(const GameOptions& options);

// The number a level file's id stands for ("012" is 12), or 1 when it is not a number.
int LevelNumberOf(const std::string& id);

}  // namespace lotfill
