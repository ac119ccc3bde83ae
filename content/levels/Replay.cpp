// Replay reading and writing.
#include "content/levels/Replay.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelJson.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using OrvelGames::Input::Direction;
using nlohmann::json;

// Reads a recorded list of swipes from JSON and writes it back in the same shape. Parse throws at
// the first bad entry, so a partly read replay never reaches the caller. Directions are matched
// against the names ToJson writes, so reading and writing share one spelling.
bool DirectionOf(const std::string& name, Direction& direction) {
  for (Direction d : {Direction::Right, Direction::Left, Direction::Up, Direction::Down}) {
    if (name == OrvelGames::Input::DirectionName(d)) {
      direction = d;
      return true;
    }
  }
  return false;
}

}  // namespace

Replay Replay::Parse(std::string_view text, const std::string& name) {
  const json document = ParseLevelJson(text, name);
  if (!document.is_array()) throw LevelFileError(name, "top level", "expected a list of swipes");
  Replay replay;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const json& entry = document[i];
    // Errors count from 1: entry 0 is "swipe 1".
    const std::string where = fmt::format("swipe {}", i + 1);
    if (!entry.is_object()) throw LevelFileError(name, where, "expected an object");
    ReplaySwipe swipe;
    // The size is tested before the elements are looked at. A number written as 3.0 is refused,
    // since it is not stored as an integer.
    if (!entry.contains("head") || !entry["head"].is_array() || entry["head"].size() != 2 ||
        !entry["head"][0].is_number_integer() || !entry["head"][1].is_number_integer()) {
      throw LevelFileError(name, where, "\"head\" must be [column, row]");
    }
    const auto column = entry["head"][0].get<long long>();
    const auto row = entry["head"][1].get<long long>();
    // Checked on the wide integers, before the casts below could cut a huge number down to one
    // that looks valid. The limit is the largest board, as the level's own size is not known here.
    if (column < 0 || column >= LevelFile::MAX_SIDE || row < -1 || row >= LevelFile::MAX_SIDE) {
      throw LevelFileError(name, where, fmt::format("head ({}, {}) is off any board", column, row));
    }
    swipe.x = static_cast<int>(column);
    swipe.y = static_cast<int>(row);
    if (!entry.contains("direction") || !entry["direction"].is_string() ||
        !DirectionOf(entry["direction"].get<std::string>(), swipe.direction)) {
      throw LevelFileError(name, where, "\"direction\" must be \"Right\", \"Left\", \"Up\" or \"Down\"");
    }
    replay.swipes.push_back(swipe);
  }
  return replay;
}

Replay Replay::Read(const std::filesystem::path& path) {
  return Parse(ReadTextFile(path), path.string());
}

std::string Replay::ToJson() const {
  json document = json::array();
  for (const ReplaySwipe& s : swipes) {
    // The outer braces become an object because each inner pair starts with a string; {s.x, s.y}
    // does not, so it becomes a list.
    document.push_back({{"head", {s.x, s.y}}, {"direction", OrvelGames::Input::DirectionName(s.direction)}});
  }
  return document.dump(1);
}

}  // namespace content
