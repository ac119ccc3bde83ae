// The model against the simulation: seeded random swipes played on the real engine and on
// the board model side by side, on every shipped level and on boards with walls and
// obstacles in every kind of place; the first swipe after which the vehicles' cells differ
// fails the test. Most swipes are ones the model says move something (a uniformly random
// swipe is nearly always refused); one in five is any vehicle in any direction. Turns that
// the model calls uncertain (a long body swinging past a wall) are not played.
#include "tests/content/solver/SimBoard.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

using OrvelGames::Solver::BoardModel;
using OrvelGames::Solver::BoardState;
using OrvelGames::Solver::Swipe;
using solver_test::CellLists;

// Swipes per level; with the shipped levels and the boards below well over 10,000 in all.
constexpr int SWIPES_PER_LEVEL = 170;
constexpr double FPS = 30.0;

std::string Describe(const CellLists& lists) {
  std::string text;
  for (const auto& cells : lists) {
    text += " [";
    for (const auto& [x, y] : cells) text += fmt::format(" ({},{})", x, y);
    text += " ]";
  }
  return text;
}

const char* const kBoards[] = {
    R"({"id": "walls", "grid": ["....", ".>..", "..^.", "v..<"], "queues": [[2, 1, 3], [3, 1], [1, 2], [4, 1]]})",
    R"({"id": "posts", "grid": [".....", ".#...", "...#.", "#....", "....."], "queues": [[3, 2], [1, 4, 1], [2, 2], [3, 1], [1, 3]]})",
    R"({"id": "corners", "grid": ["^..v", ".<>.", ".v^.", "<..>"], "queues": [[1, 3, 1], [2, 2], [4, 1], [1, 1, 2]]})",
    R"({"id": "long", "grid": ["......", "..#...", "......", "...v..", "......"], "queues": [[4, 4], [3, 1], [4], [2, 2], [1, 3], [4, 1]]})",
};

struct Case {
  std::string name;
  content::LevelFile level;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) {
    cases.push_back({"Level" + file.stem().string(), content::LevelFile::Read(file)});
  }
  for (const char* json : kBoards) {
    content::LevelFile level = content::LevelFile::Parse(json, "agreement board");
    cases.push_back({"Board_" + level.id, level});
  }
  return cases;
}

class Agreement : public ::testing::TestWithParam<Case> {};

TEST_P(Agreement, ModelAndSimulationLeaveTheSameCells) {
  const content::LevelFile& level = GetParam().level;
  const BoardModel model = content::ModelOf(level);
  std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(GetParam().name)));
  std::vector<std::pair<Swipe, BoardState>> moves;
  int compared = 0;
  int skipped = 0;
  while (compared < SWIPES_PER_LEVEL) {
    solver_test::SimBoard sim(level, FPS);
    BoardState state = model.Initial();
    std::string history;
    for (int episode = 0; episode < 40 && compared < SWIPES_PER_LEVEL; ++episode) {
      model.Successors(state, moves);
      if (moves.empty()) break;
      Swipe swipe = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)].first;
      if (std::uniform_int_distribution<int>(0, 4)(random) == 0 && !state.vehicles.empty()) {
        const auto& v = state.vehicles[std::uniform_int_distribution<std::size_t>(0, state.vehicles.size() - 1)(random)];
        swipe = {v.x, v.y, static_cast<OrvelGames::Input::Direction>(std::uniform_int_distribution<int>(0, 3)(random))};
      }
      BoardState next = state;
      bool uncertain = false;
      model.Apply(next, swipe, &uncertain);
      if (uncertain) {
        ++skipped;
        continue;
      }
      history += fmt::format(" ({},{} {})", swipe.x, swipe.y, OrvelGames::Input::DirectionName(swipe.direction));
      ASSERT_TRUE(sim.Swipe(swipe)) << "the simulation found no vehicle for" << history;
      state = std::move(next);
      ++compared;
      const CellLists expected = solver_test::ModelCells(state);
      const CellLists actual = sim.Cells();
      ASSERT_EQ(actual, expected) << "after swipes" << history << "\n  model:" << Describe(expected)
                                  << "\n  simulation:" << Describe(actual);
      EXPECT_NEAR(sim.Progress() * static_cast<float>(level.width * level.height),
                  static_cast<float>(model.FilledCells(state) + level.width * level.height - model.RoadCells()), 0.01f);
    }
  }
  RecordProperty("swipes_compared", compared);
  RecordProperty("turns_near_walls_skipped", skipped);
}

INSTANTIATE_TEST_SUITE_P(Levels, Agreement, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
