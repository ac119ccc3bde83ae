// LevelGenerator: levels that are solvable by construction. It lays out obstacles and
// barricades, then plays a level into existence on the board model: at each step it either
// sends in a new vehicle (its length chosen to fit the column) or moves one on the board,
// preferring moves that fill the far rows first, until every cell is covered. The queues
// are the vehicles it sent, in order. The solver then finds the level's shortest (or best
// found) solution, which becomes its replay; levels with fewer swipes (or fewer swipes beyond
// one per vehicle) than asked are dropped.
#pragma once

#include "content/levels/LevelFile.hpp"
#include "content/levels/Replay.hpp"

#include "game/solver/Solver.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace content {

struct GeneratorSettings {
  int width = 5;
  int height = 5;
  std::uint32_t seed = 1;
  int minSwipes = 1;
  // Fewest swipes a solution needs beyond sending each vehicle in once (turns, back-ups).
  int minExtra = 0;
  // Share of cells that get a big obstacle, and of cells that get a barricade.
  double obstacles = 0.06;
  double barricades = 0.06;
  int attempts = 400;
};

struct GeneratedLevel {
  LevelFile level;
  Replay replay;
  OrvelGames::Solver::SolveResult solution;
};

std::optional<GeneratedLevel> GenerateLevel(const GeneratorSettings& settings, const std::string& id);

// The level as a level file's JSON text, margins included.
std::string LevelJson(const LevelFile& level);

}  // namespace content
