// Level file reading and validation.
#include "content/levels/LevelFile.hpp"

#include "content/levels/LevelJson.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace content {
namespace {

using OrvelGames::Grid::BlockType;
using nlohmann::json;

// A missing key gives three zeros; a key that is present must hold exactly three numbers, or the
// error names it, as in "margins.topLeft".
std::array<float, 3> ReadMargin(const json& margins, const char* key, const std::string& name) {
  std::array<float, 3> value{};
  if (!margins.contains(key)) return value;
  const json& entry = margins[key];
  const std::string where = fmt::format("margins.{}", key);
  if (!entry.is_array() || entry.size() != 3) {
    throw LevelFileError(name, where, "expected a list of three numbers");
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!entry[i].is_number()) throw LevelFileError(name, where, "expected a list of three numbers");
    const double number = entry[i].get<double>();
    // Checked while still a double, because converting a value outside float's range is undefined
    // behaviour. For example, 1e39 is refused, the largest float being about 3.4e38.
    if (std::abs(number) > std::numeric_limits<float>::max()) {
      throw LevelFileError(name, where, fmt::format("{} is beyond the range of a float", number));
    }
    value[i] = static_cast<float>(number);
  }
  return value;
}

}  // namespace

// The base class is initialised before the members, so the message is formatted while the three
// strings are still intact; the moves come afterwards.
LevelFileError::LevelFileError(std::string file, std::string where, std::string problem)
    : std::runtime_error(fmt::format("{}: {}: {}", file, where, problem)),
      fileName(std::move(file)),
      place(std::move(where)),
      text(std::move(problem)) {}

// On an unknown character `type` is left untouched, so a caller must test the result or set a
// default first, as LevelFile::CellType does.
bool CellTypeOf(char c, BlockType& type) {
  switch (c) {
    case '.':
      type = BlockType::Road;
      return true;
    case '#':
      type = BlockType::BigObstacle;
      return true;
    case '>':
      type = BlockType::BarricadeRight;
      return true;
    case '<':
      type = BlockType::BarricadeLeft;
      return true;
    case '^':
      type = BlockType::BarricadeUp;
      return true;
    case 'v':
      type = BlockType::BarricadeDown;
      return true;
    default:
      return false;
  }
}

char CellCharacter(BlockType type) {
  // Indexed by the enum's numeric value, so the order here has to follow BlockType. It is the
  // inverse of CellTypeOf, and a new kind needs an entry in both.
  constexpr char kCharacters[] = {'.', '#', '>', '<', '^', 'v'};
  return kCharacters[static_cast<int>(type)];
}

bool LevelFile::IsKnownController(std::string_view controllerName) {
  return controllerName == DEFAULT_CONTROLLER;
}

// The grid is stored far row first while y counts from the near row, hence the flip: with height
// 5, y = 0 reads grid[4] and y = 4 reads grid[0]. There is no bounds check, so x and y must lie
// inside the board.
BlockType LevelFile::CellType(int x, int y) const {
  BlockType type = BlockType::Road;
  CellTypeOf(grid[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)], type);
  return type;
}

// Stops at the first fault by throwing. The grid is read before the queues because its width
// limits how many queues there may be. A returned level has rows of equal length and exactly one
// queue per column, which LevelImporter::Build depends on when it indexes by column.
LevelFile LevelFile::Parse(std::string_view text, const std::string& name) {
  const json document = ParseLevelJson(text, name);
  if (!document.is_object()) throw LevelFileError(name, "top level", "expected a JSON object");

  LevelFile level;
  if (!document.contains("id") || !document["id"].is_string()) {
    throw LevelFileError(name, "id", "missing or not a string");
  }
  level.id = document["id"].get<std::string>();
  if (level.id.empty()) throw LevelFileError(name, "id", "is empty");
  if (document.contains("controller")) {
    if (!document["controller"].is_string()) throw LevelFileError(name, "controller", "not a string");
    level.controller = document["controller"].get<std::string>();
    if (!IsKnownController(level.controller)) {
      // dump quotes and escapes the name for the message; the replace handler substitutes invalid
      // UTF-8, where the default handler would throw a different exception.
      throw LevelFileError(name, "controller",
                           fmt::format("no level controller is named {}", json(level.controller).dump(
                                                                              -1, ' ', false, json::error_handler_t::replace)));
    }
  }

  if (!document.contains("grid") || !document["grid"].is_array()) {
    throw LevelFileError(name, "grid", "missing or not a list of rows");
  }
  const json& rows = document["grid"];
  if (rows.empty()) throw LevelFileError(name, "grid", "has no rows");
  if (rows.size() > static_cast<std::size_t>(MAX_SIDE)) {
    throw LevelFileError(name, "grid", fmt::format("{} rows, more than {}", rows.size(), MAX_SIDE));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string where = fmt::format("grid row {}", r + 1);
    if (!rows[r].is_string()) throw LevelFileError(name, where, "not a string");
    std::string row = rows[r].get<std::string>();
    if (row.empty()) throw LevelFileError(name, where, "is empty");
    if (row.size() > static_cast<std::size_t>(MAX_SIDE)) {
      throw LevelFileError(name, where, fmt::format("{} cells, more than {}", row.size(), MAX_SIDE));
    }
    // Row 1 sets the width, so it has nothing to be compared with; the rows after it must match
    // its length.
    if (r > 0 && row.size() != level.grid.front().size()) {
      throw LevelFileError(name, where,
                           fmt::format("ragged rows: {} cells where row 1 has {}", row.size(),
                                       level.grid.front().size()));
    }
    for (std::size_t c = 0; c < row.size(); ++c) {
      BlockType type;
      if (!CellTypeOf(row[c], type)) {
        // The cast to unsigned keeps bytes from 0x80 up from turning negative where char is
        // signed. Printable ASCII is shown as it is and other bytes in hex, so a tab reads "byte
        // 0x09".
        const unsigned char byte = static_cast<unsigned char>(row[c]);
        const std::string shown = byte >= 0x20 && byte < 0x7f ? fmt::format("'{}'", row[c])
                                                              : fmt::format("byte 0x{:02x}", byte);
        throw LevelFileError(name, fmt::format("grid row {}, column {}", r + 1, c + 1),
                             fmt::format("unknown cell character {} (expected one of . # > < ^ v)",
                                         shown));
      }
    }
    level.grid.push_back(std::move(row));
  }
  level.height = static_cast<int>(level.grid.size());
  level.width = static_cast<int>(level.grid.front().size());

  if (!document.contains("queues") || !document["queues"].is_array()) {
    throw LevelFileError(name, "queues", "missing or not a list of queues");
  }
  const json& queues = document["queues"];
  if (queues.size() > static_cast<std::size_t>(level.width)) {
    throw LevelFileError(name, "queues",
                         fmt::format("{} queues for a grid {} columns wide", queues.size(),
                                     level.width));
  }
  // The file may list fewer queues than columns, and the rest stay empty: three queues on a grid
  // five wide leave columns 3 and 4 without vehicles.
  level.queues.assign(static_cast<std::size_t>(level.width), {});
  std::size_t vehicles = 0;
  long long vehicleCells = 0;
  for (std::size_t q = 0; q < queues.size(); ++q) {
    const std::string where = fmt::format("queues[{}]", q);
    if (!queues[q].is_array()) throw LevelFileError(name, where, "not a list of vehicle lengths");
    if (queues[q].size() > static_cast<std::size_t>(MAX_QUEUE_LENGTH)) {
      throw LevelFileError(name, where, fmt::format("{} vehicles, more than {} in one queue",
                                                    queues[q].size(), MAX_QUEUE_LENGTH));
    }
    vehicles += queues[q].size();
    // The running total is tested before this queue's lengths are read. 25 queues of 100 reach the
    // limit of 2500 and pass; one more vehicle in a later queue is refused.
    if (vehicles > static_cast<std::size_t>(MAX_VEHICLES)) {
      throw LevelFileError(name, "queues",
                           fmt::format("more than {} vehicles in the level", MAX_VEHICLES));
    }
    for (std::size_t v = 0; v < queues[q].size(); ++v) {
      const json& length = queues[q][v];
      const std::string at = fmt::format("queues[{}][{}]", q, v);
      // The test is on how the number is written: 3 passes, while 3.0 is a floating-point value in
      // the JSON library and is refused.
      if (!length.is_number_integer()) throw LevelFileError(name, at, "vehicle length is not a whole number");
      const auto value = length.get<long long>();
      // Compared as long long, before narrowing to int, so that a huge number cannot wrap into the
      // valid range.
      if (value < MIN_VEHICLE_LENGTH || value > MAX_VEHICLE_LENGTH) {
        throw LevelFileError(name, at,
                             fmt::format("vehicle length {} is outside {} to {}", value,
                                         MIN_VEHICLE_LENGTH, MAX_VEHICLE_LENGTH));
      }
      level.queues[q].push_back(static_cast<int>(value));
      vehicleCells += value;
    }
  }
  long long openCells = 0;
  for (const std::string& row : level.grid) {
    // Barricade cells count as cells to fill; big obstacles alone are left out. A 5 by 5 grid with
    // two '#' has 23 open cells, so vehicles covering 20 cells bring the warning below.
    openCells += static_cast<long long>(std::count_if(row.begin(), row.end(), [](char c) { return c != '#'; }));
  }
  // Reported, not refused: such a board still plays, but too few vehicles can never fill it.
  // (More vehicles than cells is sound: the ones left over wait in their queues.)
  if (vehicleCells < openCells) {
    engine::Log::Warning("{}: queues: the vehicles cover {} cells but the lot has {} cells to fill; "
                         "the level cannot be won",
                         name, vehicleCells, openCells);
  }

  // Margins are optional as a whole and corner by corner; whatever is absent stays at zero.
  if (document.contains("margins")) {
    const json& margins = document["margins"];
    if (!margins.is_object()) throw LevelFileError(name, "margins", "not an object");
    level.margins.topRight = ReadMargin(margins, "topRight", name);
    level.margins.topLeft = ReadMargin(margins, "topLeft", name);
    level.margins.bottomRight = ReadMargin(margins, "bottomRight", name);
    level.margins.bottomLeft = ReadMargin(margins, "bottomLeft", name);
  }
  return level;
}

LevelFile LevelFile::Read(const std::filesystem::path& path) {
  return Parse(ReadTextFile(path), path.string());
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::error_code error;
  // Tested first because some platforms let a directory be opened as a stream and fail only on
  // reading. A failure of the test itself counts as "not a directory", leaving the open below to
  // report the problem.
  if (std::filesystem::is_directory(path, error)) throw LevelFileError(path.string(), "file", "is a directory");
  // Binary mode prevents line-ending translation, so byte offsets in the returned text match those
  // in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LevelFileError(path.string(), "file", "cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LevelFileError(path.string(), "file", "cannot be read");
  return text.str();
}

std::string TextPosition(std::string_view text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

}  // namespace content
