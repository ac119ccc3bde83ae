// Level progress: the fresh install, the wrap-around after the last entry, ids, the
// fallback for bad places and short lists, and the controller class references.
#include "game/flow/LevelSystem.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/flow/BonusLevelController.hpp"
#include "game/flow/DefaultLevelController.hpp"
#include "tests/game/flow/FlowWorld.hpp"

namespace OrvelGames::Systems::testing {
namespace {

using Levels::LevelSystem;

// Without a game scene no level content is loaded, so these tests exercise the list and the
// numbers alone.
FlowOptions ListOf(int levels) { return FlowOptions{.levels = levels, .withGameScene = false}; }

TEST(LevelProgress, AFreshInstallStartsAtEntryOne) {
  FlowWorld game(ListOf(5));
  game.world.Step(2);
  LevelSystem& levels = game.levelSystem();
  EXPECT_EQ(levels.CurrentLevelNumber(), 1);
  EXPECT_EQ(levels.HighestLevelNumber(), 1);
  ASSERT_NE(levels.CurrentLevel(), nullptr);
  // Ids carry the zero-based place, so a fresh install skips L0 and starts on the second entry.
  EXPECT_EQ(levels.CurrentLevel()->ID(), "L1");
  EXPECT_NE(levels.CurrentLevelController(), nullptr);
}

TEST(LevelProgress, WinsWalkTheListFromEntryOneAndWrapWhileTheHighestNumberGrows) {
  FlowWorld game(ListOf(5));
  LevelSystem& levels = game.levelSystem();
  std::vector<int> places;
  for (int win = 0; win < 6; ++win) {
    // The event is sent directly and bypasses WinGame, which is why GamesWon is still 0 at the end
    // of this test.
    EventExtensions::Send(GameStates::Events::GameWonEvent::Create(nullptr));
    places.push_back(levels.CurrentLevelNumber());
  }
  // Five entries have places 0 to 4. After 4 the next place would be 5, so it wraps to 1 and not
  // to 0, while the highest number just grows by one each win: 1 + 6 = 7.
  EXPECT_EQ(places, (std::vector<int>{2, 3, 4, 1, 2, 3}));
  EXPECT_EQ(levels.HighestLevelNumber(), 7);
  // The skip button's advance counts no game.
  levels.IncreaseLevel();
  EXPECT_EQ(levels.HighestLevelNumber(), 8);
  EXPECT_EQ(game.states_().GamesWon(), 0);
}

TEST(LevelProgress, AnIdNoEntryHasFallsBackToEntryOneWithAnError) {
  FlowWorld game(ListOf(5));
  LevelSystem& levels = game.levelSystem();
  levels.SetCurrentLevelNumberViaID("L3");
  EXPECT_EQ(levels.CurrentLevelNumber(), 3);
  levels.SetCurrentLevelNumberViaID("L0");
  EXPECT_EQ(levels.CurrentLevelNumber(), 0);
  // An unknown id is stored as -1 without complaint; SetLevel is what notices the bad place, logs
  // it and goes back to 1.
  levels.SetCurrentLevelNumberViaID("nowhere");
  EXPECT_EQ(levels.CurrentLevelNumber(), -1);
  levels.SetLevel();
  EXPECT_TRUE(engine::Log::Contains("CurrentLevel number is out of index of AllLevels."));
  EXPECT_EQ(levels.CurrentLevelNumber(), 1);
  EXPECT_EQ(levels.CurrentLevel()->ID(), "L1");
}

TEST(LevelProgress, ListsOfFewerThanTwoEntriesStayOnWhatTheyHave) {
  struct Case {
    int entries;
    int placeAfterWin;
    const char* level;  // after a bad place
  };
  // With two entries, place 1 advances to 2, which is outside, and wraps back to 1. With one entry
  // there is no place 1 to wrap to, so it stays on 0, and an empty list has no level at all.
  for (const Case c : {Case{1, 0, "L0"}, Case{0, 0, nullptr}, Case{2, 1, "L1"}}) {
    SCOPED_TRACE(c.entries);
    FlowWorld game(ListOf(c.entries));
    LevelSystem& levels = game.levelSystem();
    levels.IncreaseLevel();
    EXPECT_EQ(levels.CurrentLevelNumber(), c.placeAfterWin);
    // Place 7 is outside each of the three lists, so SetLevel has to take its fallback.
    levels.SetLevelIndex(7);
    levels.SetLevel();
    if (c.level == nullptr) {
      EXPECT_EQ(levels.CurrentLevel(), nullptr);
    } else {
      ASSERT_NE(levels.CurrentLevel(), nullptr);
      EXPECT_EQ(levels.CurrentLevel()->ID(), c.level);
    }
  }
}

TEST(LevelProgress, ControllerClassesResolveByQualifiedName) {
  FlowWorld game(ListOf(3));
  Levels::Data::LevelData level;
  EXPECT_EQ(level.LevelControllerType(), std::type_index(typeid(Levels::LevelController::DefaultLevelController)));
  level.levelControllerType.SetName("OrvelGames.Systems.Levels.LevelController.BonusLevelController");
  EXPECT_EQ(level.LevelControllerType(), std::type_index(typeid(Levels::LevelController::BonusLevelController)));

  level.levelControllerType.SetName("OrvelGames.Nowhere.Controller");
  // The error is already logged by SetName; asking for the type afterwards just gives an empty
  // result.
  EXPECT_TRUE(engine::Log::Contains("'OrvelGames.Nowhere.Controller' was referenced but class type was not found."));
  EXPECT_FALSE(level.LevelControllerType());

  // A level whose controller has no component loads nothing, and the previous controller
  // still moves on.
  LevelSystem& levels = game.levelSystem();
  game.world.Step(2);
  ASSERT_NE(levels.CurrentLevelController(), nullptr);
  // The list holds its entries through a base type, hence the cast. Place 2 is the last of the
  // three entries, and the change is made on the game's own list.
  auto& entry = static_cast<Levels::Data::LevelData&>(*game.levels.Levels[2]);
  entry.levelControllerType.SetName("OrvelGames.Systems.Levels.LevelController.BonusLevelController");
  levels.SetLevelIndex(2);
  levels.ConfigureAndLoadLevel();
  // The class name resolves, as shown above, but no controller comes of it, and the pointer to the
  // previous one is not kept.
  EXPECT_EQ(levels.CurrentLevelController(), nullptr);
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
