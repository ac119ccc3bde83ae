// WindowedGame: the content of the game in a window: the first scene with the systems, from
// which the game flow plays the levels of the list in use (the shipped list, or one level
// file).
#pragma once

#include <string>

namespace lotfill {

struct GameOptions {
  // Whether one level file is played (the game then skips the title).
  bool singleLevel = false;
  // A quality level that the app settings and a software renderer's ceiling keep.
  std::string quality;
  // A screen to bring up for a screenshot (see ScreenPreview), or empty.
  std::string preview;
  // "currency" opens the currency scene and "rigged" the rigged vehicle's instead of the
  // levels; empty plays the levels.
  std::string scene;
};

// Registers the content and loads the first scene; the levels follow from the next frame.
void LoadGame(const GameOptions& options);

}  // namespace lotfill
