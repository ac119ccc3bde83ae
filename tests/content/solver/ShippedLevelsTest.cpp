// Every shipped level's replay wins on the board model, no board on its way is called stuck,
// and the solver finds a solution of its own (tests/content/levels plays the replays in the
// simulation at four frame rates).
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"

#include "game/solver/Solver.hpp"


#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using OrvelGames::Solver::Search;
using OrvelGames::Solver::Verdict;

std::vector<std::string> Shipped() {
  std::vector<std::string> names;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) names.push_back(file.string());
  return names;
}

class ShippedModel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedModel, ReplayWinsOnTheModelNeverStuckOnTheWayAndTheSolverSolvesIt) {
  const content::LevelFile level = content::LevelFile::Read(GetParam());
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(GetParam())));
  const auto model = content::ModelOf(level);
  auto state = model.Initial();
  for (std::size_t i = 0; i < replay.size(); ++i) {
    model.Apply(state, replay[i]);
    EXPECT_NE(OrvelGames::Solver::Solve(model, state, Search::Fast, {.maxStates = 300'000}).verdict, Verdict::Unsolvable)
        << "called stuck after swipe " << i + 1;
  }
  EXPECT_TRUE(model.IsWon(state));
  EXPECT_EQ(OrvelGames::Solver::Solve(model, model.Initial(), Search::Fast).verdict, Verdict::Solved);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedModel, ::testing::ValuesIn(Shipped()), [](const auto& info) {
  return "Level" + std::filesystem::path(info.param).stem().string();
});

}  // namespace
