// Level file and replay to and from the solver's types.
#include "content/levels/LevelModel.hpp"

namespace content {

// Converts between the file form and the solver form by copying field by field. Cells go row by
// row with x running fastest, so (x, y) lands at index y * width + x: on a board 5 wide, (2, 1) is
// at 7. Swipes keep their order both ways.
OrvelGames::Solver::BoardModel ModelOf(const LevelFile& level) {
  std::vector<OrvelGames::Grid::BlockType> cells;
  cells.reserve(static_cast<std::size_t>(level.width * level.height));
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) cells.push_back(level.CellType(x, y));
  }
  return {level.width, level.height, std::move(cells), level.queues};
}

std::vector<OrvelGames::Solver::Swipe> SwipesOf(const Replay& replay) {
  std::vector<OrvelGames::Solver::Swipe> swipes;
  for (const ReplaySwipe& s : replay.swipes) swipes.push_back({s.x, s.y, s.direction});
  return swipes;
}

Replay ReplayOf(const std::vector<OrvelGames::Solver::Swipe>& swipes) {
  Replay replay;
  for (const auto& s : swipes) replay.swipes.push_back({s.x, s.y, s.direction});
  return replay;
}

}  // namespace content
