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

// The search builds a successor's key and bound from its board's, changing only what the
// vehicle the visit names did: nothing else may differ.
TEST_P(ShippedModel, EverySuccessorChangesOnlyTheVehicleItNames) {
  const auto model = content::ModelOf(content::LevelFile::Read(GetParam()));
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(GetParam())));
  auto state = model.Initial();
  std::vector<std::uint8_t> occupied;
  OrvelGames::Solver::BoardState next;
  for (std::size_t step = 0; step <= replay.size(); ++step) {
    model.Occupancy(state, occupied);
    model.ForEachSuccessor(state, occupied, next, nullptr,
                           [&](const OrvelGames::Solver::Swipe& swipe, const auto& successor, std::size_t which) {
                             auto expected = state;
                             if (which == state.vehicles.size()) {
                               ASSERT_EQ(swipe.y, -1);
                               ++expected.released[static_cast<std::size_t>(swipe.x)];
                               expected.vehicles.push_back(successor.vehicles.back());
                             } else {
                               ASSERT_LT(which, successor.vehicles.size());
                               expected.vehicles[which] = successor.vehicles[which];
                             }
                             EXPECT_EQ(successor, expected) << "after swipe " << step;
                           });
    if (step < replay.size()) model.Apply(state, replay[step]);
  }
  EXPECT_EQ(next, state) << "the storage gives back the last board after its successors";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedModel, ::testing::ValuesIn(Shipped()), [](const auto& info) {
  return "Level" + std::filesystem::path(info.param).stem().string();
});

}  // namespace
