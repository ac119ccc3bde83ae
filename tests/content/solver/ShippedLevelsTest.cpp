// Every shipped level: its replay fills the lot in the simulation at 20, 30, 60 and 144
// frames per second (one test case per level and rate, so they run in parallel), it wins on
// the board model, and the solver finds a solution of its own.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"
#include "content/scenes/LevelRun.hpp"

#include "game/solver/Solver.hpp"

#include "engine/core/Screen.hpp"
#include "engine/input/Finger.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

namespace {

using OrvelGames::Solver::Search;
using OrvelGames::Solver::Verdict;

std::vector<std::string> Shipped() {
  std::vector<std::string> names;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) names.push_back(file.string());
  return names;
}

class ShippedReplay : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(ShippedReplay, FillsTheLot) {
  const auto& [file, fps] = GetParam();
  const content::LevelFile level = content::LevelFile::Read(file);
  const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
  engine::testing::World world(engine::testing::WorldOptions{.fps = fps, .dataDir = {}});
  engine::Screen::SetDpi(engine::kReferenceDpi);
  const auto frames = static_cast<std::int64_t>((5.0 + 10.0 * static_cast<double>(replay.swipes.size())) * fps);
  const content::LevelRunResult result = content::PlayLevel(level, replay, [&] { world.Step(); }, frames);
  EXPECT_TRUE(result.won) << content::ResultLine(result) << " " << result.error << "\n" << result.board;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedReplay,
                         ::testing::Combine(::testing::ValuesIn(Shipped()), ::testing::Values(20.0, 30.0, 60.0, 144.0)),
                         [](const auto& info) {
                           return "Level" + std::filesystem::path(std::get<0>(info.param)).stem().string() + "_" +
                                  std::to_string(static_cast<int>(std::get<1>(info.param))) + "fps";
                         });

class ShippedModel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedModel, ReplayWinsOnTheModelAndTheSolverSolvesIt) {
  const content::LevelFile level = content::LevelFile::Read(GetParam());
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(GetParam())));
  const auto model = content::ModelOf(level);
  auto state = model.Initial();
  for (const auto& swipe : replay) model.Apply(state, swipe);
  EXPECT_TRUE(model.IsWon(state));
  EXPECT_EQ(OrvelGames::Solver::Solve(model, model.Initial(), Search::Fast).verdict, Verdict::Solved);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedModel, ::testing::ValuesIn(Shipped()), [](const auto& info) {
  return "Level" + std::filesystem::path(info.param).stem().string();
});

}  // namespace
