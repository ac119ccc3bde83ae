// Hints and the stuck verdict on boards in the real engine: hints followed from a mid-level
// board fill the lot; a board with no fill left is called stuck, with the notice shown; no
// board on the way of a shipped solution is ever called stuck.
#include "tests/content/solver/SimBoard.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"

#include "game/assist/PuzzleAssistant.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using OrvelGames::Assist::PuzzleAssistant;
using OrvelGames::Solver::Verdict;

const std::filesystem::path kLevels = std::filesystem::path(LOTFILL_SOURCE_DIR) / "content" / "levels";

PuzzleAssistant& Assistant() {
  auto* assistant = engine::FindObjectOfType<PuzzleAssistant>();
  if (assistant == nullptr) {
    ADD_FAILURE() << "the puzzle scene has no assistant";
    std::abort();
  }
  return *assistant;
}

class HintsFromMidLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(HintsFromMidLevel, LeadToAWin) {
  const auto file = kLevels / GetParam();
  const content::LevelFile level = content::LevelFile::Read(file);
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(level, 30.0);
  for (std::size_t i = 0; i < replay.size() / 3; ++i) ASSERT_TRUE(sim.Swipe(replay[i]));
  int hints = 0;
  while (sim.Progress() < 1.0f && hints < 3 * static_cast<int>(replay.size())) {
    const auto hint = Assistant().ShowHint();
    ASSERT_TRUE(hint.has_value()) << "no hint after " << hints << " hints";
    ASSERT_NE(Assistant().hintHand(), nullptr);
    ASSERT_TRUE(sim.Swipe(*hint));
    EXPECT_EQ(Assistant().hintHand(), nullptr) << "the hand stays after its swipe";
    ++hints;
  }
  EXPECT_FLOAT_EQ(sim.Progress(), 1.0f) << "after " << hints << " hints";
}

INSTANTIATE_TEST_SUITE_P(Levels, HintsFromMidLevel, ::testing::Values("009.json", "024.json", "040.json"));

TEST(Stuck, ABoardWithNoFillLeftIsCalledStuck) {
  // The bus can never get wholly in, and the queue behind it waits for ever.
  const content::LevelFile level = content::LevelFile::Parse(
      R"({"id": "s", "grid": ["..", ".."], "queues": [[3, 1], [1]]})", "stuck level");
  solver_test::SimBoard sim(level, 30.0);
  ASSERT_TRUE(sim.Swipe({0, -1, OrvelGames::Input::Direction::Up}));
  ASSERT_TRUE(sim.WaitFor([] { return !Assistant().stuckSearchRunning(); }));
  EXPECT_EQ(Assistant().stuckVerdict(), Verdict::Unsolvable);
  const engine::Text* toast = Assistant().toast.Get();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->gameObject().activeInHierarchy());
  EXPECT_EQ(toast->text(), PuzzleAssistant::STUCK_TEXT);
  EXPECT_FALSE(Assistant().ShowHint().has_value());
}

class NeverStuck : public ::testing::TestWithParam<std::string> {};

TEST_P(NeverStuck, OnTheBoardsOfAShippedSolution) {
  const content::LevelFile level = content::LevelFile::Read(GetParam());
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(GetParam())));
  const auto model = content::ModelOf(level);
  auto state = model.Initial();
  for (std::size_t i = 0; i < replay.size(); ++i) {
    model.Apply(state, replay[i]);
    EXPECT_NE(OrvelGames::Solver::Solve(model, state, OrvelGames::Solver::Search::Fast, {.maxStates = 300'000}).verdict,
              Verdict::Unsolvable)
        << "stuck after swipe " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, NeverStuck, ::testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const auto& f : content::LevelList::Read(content::LevelList::ShippedPath())) names.push_back(f.string());
                           return names;
                         }()),
                         [](const auto& info) { return "Level" + std::filesystem::path(info.param).stem().string(); });

TEST(NeverStuck, InTheGameAlongASolution) {
  const auto file = kLevels / "024.json";
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(content::LevelFile::Read(file), 30.0);
  for (const auto& swipe : replay) {
    ASSERT_TRUE(sim.Swipe(swipe));
    ASSERT_TRUE(sim.WaitFor([] { return !Assistant().stuckSearchRunning(); }));
    EXPECT_NE(Assistant().stuckVerdict(), Verdict::Unsolvable);
    EXPECT_FALSE(Assistant().toast->gameObject().activeInHierarchy());
  }
}

}  // namespace
