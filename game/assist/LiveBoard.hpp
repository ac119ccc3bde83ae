// LiveBoard: the board in the scene read as the solver's model and state. The model holds
// what is left of the level: its cells and, per queue, the vehicles still waiting below the
// board (a queue's front that is half in counts as on the board), so a search from the
// state answers for the rest of the level from this board on. Read it while no vehicle moves.
#pragma once

#include "game/solver/BoardModel.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace OrvelGames::Assist {

struct LiveBoard {
  Solver::BoardModel model;
  Solver::BoardState state;

  // Empty when the scene has no board.
  static std::optional<LiveBoard> Read();
  // Reads into `board`, reusing its storage (and the scratch lists); false, leaving it as
  // it was, when the scene has no board.
  static bool Read(LiveBoard& board);

 private:
  std::vector<Grid::BlockType> cells;
  std::vector<std::vector<int>> queues;
};

}  // namespace OrvelGames::Assist
