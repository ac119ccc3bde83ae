// LevelModel: a level file as the solver's board model, and replay swipes as model swipes.
#pragma once

#include "content/levels/LevelFile.hpp"
#include "content/levels/Replay.hpp"

#include "game/solver/BoardModel.hpp"

#include <vector>

namespace content {

OrvelGames::Solver::BoardModel ModelOf(const LevelFile& level);
std::vector<OrvelGames::Solver::Swipe> SwipesOf(const Replay& replay);
Replay ReplayOf(const std::vector<OrvelGames::Solver::Swipe>& swipes);

}  // namespace content
