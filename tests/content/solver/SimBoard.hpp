// SimBoard: a level running in the real engine (puzzle scene, shipped templates, physics),
// swiped through scripted fingers the way a player does, and read back as vehicle cells in
// the same shape as the model's, so the two can be compared swipe by swipe.
#pragma once

#include "content/levels/LevelFile.hpp"

#include "game/solver/BoardModel.hpp"

#include "tests/support/World.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace solver_test {

// Each vehicle with a part on the board: its cells, head first; sorted.
using CellLists = std::vector<std::vector<std::pair<int, int>>>;

CellLists ModelCells(const OrvelGames::Solver::BoardState& state);
// The cells of the vehicles on the board in the scene.
CellLists SceneCells();
// Starts a scripted finger's drag on the vehicle the swipe names; returns the finger's object
// (to destroy once the swipe is over), or null when there is no such vehicle.
engine::GameObject* StartSwipe(const OrvelGames::Solver::Swipe& swipe);

class SimBoard {
 public:
  SimBoard(const content::LevelFile& level, double fps);

  // Swipes the vehicle the swipe names (false when there is none) and waits until the board
  // has come to rest.
  // `everyFrame` runs after each frame until then.
  bool Swipe(const OrvelGames::Solver::Swipe& swipe, const std::function<void()>& everyFrame = {});
  CellLists Cells() const { return SceneCells(); }
  // Waits until the board has been at rest for a moment.
  bool Settle(const std::function<void()>& everyFrame = {});
  // Steps until the predicate holds (false after ten seconds of real time).
  bool WaitFor(const std::function<bool()>& done);
  float Progress() const;

 private:
  engine::testing::World world;
};

}  // namespace solver_test
