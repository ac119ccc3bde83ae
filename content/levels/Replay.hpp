// Replay: a recorded solution, a JSON list of swipes. Each swipe names the vehicle by its
// head cell (column, row; row -1 for the front of a queue) and a direction:
//   [ {"head": [1, -1], "direction": "Up"}, {"head": [1, 3], "direction": "Left"} ]
#pragma once

#include "game/board/Direction.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct ReplaySwipe {
  int x = 0;
  int y = 0;
  OrvelGames::Input::Direction direction = OrvelGames::Input::Direction::Up;
};

struct Replay {
  std::vector<ReplaySwipe> swipes;

  // LevelFileError for a malformed replay; `name` is what errors call the file.
  static Replay Parse(std::string_view text, const std::string& name);
  static Replay Read(const std::filesystem::path& path);
  std::string ToJson() const;
};

}  // namespace content
