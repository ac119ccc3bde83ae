// LevelFile: a level as a designer writes it (one JSON file per level): the board rows from
// the far row down to row 0, the cell characters, the queues below each column and the
// camera margins. Read checks the whole file and names the file, the place and the
// problem of the first fault it finds; a level that cannot be won is reported in the log.
#pragma once

#include "game/board/BlockType.hpp"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// A malformed level (or replay) file. what() reads "<file>: <where>: <problem>".
class LevelFileError : public std::runtime_error {
 public:
  LevelFileError(std::string file, std::string where, std::string problem);
  const std::string& file() const { return fileName; }
  const std::string& where() const { return place; }
  const std::string& problem() const { return text; }

 private:
  std::string fileName;
  std::string place;
  std::string text;
};

struct LevelMargins {
  std::array<float, 3> topRight{};
  std::array<float, 3> topLeft{};
  std::array<float, 3> bottomRight{};
  std::array<float, 3> bottomLeft{};
};

struct LevelFile {
  static constexpr int MIN_VEHICLE_LENGTH = 1;
  static constexpr int MAX_VEHICLE_LENGTH = 4;
  // Largest board side (cells): one block object per cell, so this bounds the level's size.
  static constexpr int MAX_SIDE = 100;
  // Most vehicles one queue and the whole level may hold: each is a scene object with a
  // collider per block, built when the level loads.
  static constexpr int MAX_QUEUE_LENGTH = 100;
  static constexpr int MAX_VEHICLES = 2500;
  static constexpr std::string_view DEFAULT_CONTROLLER =
      "OrvelGames.Systems.Levels.LevelController.DefaultLevelController";
  // The controllers a level file may name.
  static bool IsKnownController(std::string_view name);

  std::string id;
  std::string controller{DEFAULT_CONTROLLER};
  int width = 0;
  int height = 0;
  // Row by row from the top (far) row down to row 0, as in the file.
  std::vector<std::string> grid;
  // queues[x]: lengths of the vehicles waiting below column x, front first; one per column.
  std::vector<std::vector<int>> queues;
  LevelMargins margins;

  // The kind of cell (x, y), y counted from row 0 next to the queues.
  OrvelGames::Grid::BlockType CellType(int x, int y) const;

  // `name` is what errors call the file.
  static LevelFile Parse(std::string_view text, const std::string& name);
  static LevelFile Read(const std::filesystem::path& path);
};

// The kind a cell character stands for; false for an unknown character.
bool CellTypeOf(char c, OrvelGames::Grid::BlockType& type);
char CellCharacter(OrvelGames::Grid::BlockType type);

// The file's text; LevelFileError when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
// Line and column (both from 1) of a byte offset in text, as "line L, column C".
std::string TextPosition(std::string_view text, std::size_t byte);

}  // namespace content
