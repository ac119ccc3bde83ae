// The game's level loop on the headless platform: it starts where it is told, goes on to
// the next level a moment after each win and wraps to the loop entry after the last level;
// a win stops touches on the board; R starts the level afresh; an unreadable level is
// reported and skipped, and a list with nothing playable stops the game.
#include "content/scenes/LevelLoop.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/registry.hpp"
#include "content/scenes/LevelRun.hpp"
#include "content/scenes/ReplayDriver.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/GameInputManager.hpp"
#include "game/board/GridManager.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

// Steps LevelLoop through a list of files inside an in-process World and watches its counters, the
// label in the scene and the log. Start builds the scene and the loop object but steps nothing;
// the test then steps the world until its condition holds or the step limit runs out. Levels are
// played by giving a ReplayDriver the swipes of a replay file once levelReady is true. Since most
// checks search the log or the live objects, they depend on the world that the fixture sets up.
std::filesystem::path Shipped(const char* name) {
  return std::filesystem::path(LOTFILL_SOURCE_DIR) / "content" / "levels" / name;
}

// Bases are built in the order they are listed, so the world exists before ::testing::Test is
// built and is destroyed after it.
struct WorldBase {
  engine::testing::World world;
};

class Loop : public WorldBase, public ::testing::Test {
 protected:
  LevelLoop& Start(std::vector<std::filesystem::path> levels, std::size_t start, std::size_t loopAt) {
    RegisterAll();
    engine::SceneManager::LoadScene(kFirstScene);
    engine::GameObject* object = engine::GameObject::Create("LevelLoop");
    // The loop has to outlive the scene that a level is played in, so its object moves to the
    // persistent scene.
    engine::SceneManager::MoveGameObjectToScene(*object, engine::SceneManager::persistentScene());
    auto* loop = object->AddComponent<LevelLoop>();
    loop->levels = std::move(levels);
    loop->startIndex = start;
    loop->loopIndex = loopAt;
    // Half a second leaves a number of frames between a win and the next level, in which the first
    // test can look at the board.
    loop->nextLevelDelay = 0.5f;
    return *loop;
  }

  static std::string LevelLabel() {
    for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
      if (text->name() == "LevelText") return text->text();
    }
    return "";
  }

  std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = world.dataDir() / name;
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(Loop, WinsLeadToTheNextLevelAndTheLastOneWrapsToTheLoopEntry) {
  const std::vector<std::filesystem::path> levels{Shipped("001.json"), Shipped("002.json"), Shipped("003.json")};
  // Start and loop entry are both 1, so the expected order is 1, 2, 1. An entry other than 0 tells
  // a wrap to loopIndex from one to the front of the list.
  LevelLoop& loop = Start(levels, 1, 1);
  struct Played {
    std::size_t index;
    int number;
    std::string label;
  };
  std::vector<Played> played;
  bool touchesStoppedAfterWin = false;
  int driven = 0;
  const bool done = world.StepUntil(
      [&] {
        if (!loop.levelReady()) {
          // Between the win and the next level: the board is there, its touch input is not.
          if (driven > 0 && engine::FindObjectOfType<OrvelGames::Grid::GridManager>() != nullptr &&
              engine::FindObjectOfType<OrvelGames::Input::GameInputManager>() == nullptr)
            touchesStoppedAfterWin = true;
          return false;
        }
        // driven is the count of levels already handled. Without this check, every frame of a
        // ready level would add another driver.
        if (loop.levelsStarted() == driven) return false;
        driven = loop.levelsStarted();
        // The values are copied now, because the loop and the label move on with the next level.
        played.push_back({loop.currentIndex(), loop.levelNumber(), LevelLabel()});
        // The third level only has to start to prove the wrap, so it gets no driver.
        if (played.size() == 3) return true;
        auto* driver = engine::GameObject::Create("ReplayDriver")->AddComponent<ReplayDriver>();
        driver->replay = Replay::Read(LevelList::ReplayPathOf(levels[loop.currentIndex()]));
        return false;
      },
      60 * 240);
  ASSERT_TRUE(done) << "levels started: " << loop.levelsStarted();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].index, 1u);
  EXPECT_EQ(played[1].index, 2u);
  EXPECT_EQ(played[2].index, 1u) << "after the last level, back to the loop entry";
  EXPECT_EQ(played[0].number, 1);
  // The number counts the levels played, not the entries: the third one is entry 1 again but
  // carries number 3.
  EXPECT_EQ(played[2].number, 3);
  EXPECT_EQ(played[2].label, "关卡 3");
  EXPECT_TRUE(engine::Log::Contains("Level 1 won"));
  EXPECT_TRUE(engine::Log::Contains("Level 2 won"));
  EXPECT_TRUE(touchesStoppedAfterWin) << "the board takes no touches between a win and the next level";
}

TEST_F(Loop, RStartsTheLevelAfreshWithTheSameNumber) {
  const std::filesystem::path level = Shipped("004.json");
  LevelLoop& loop = Start({level}, 0, 0);
  ASSERT_TRUE(world.StepUntil([&] { return loop.levelReady(); }, 600));
  const std::string fresh = DescribeVehicles();
  Replay firstSwipe = Replay::Read(LevelList::ReplayPathOf(level));
  // One swipe is enough to change the board without playing the whole solution.
  firstSwipe.swipes.resize(1);
  engine::GameObject::Create("ReplayDriver")->AddComponent<ReplayDriver>()->replay = firstSwipe;
  ASSERT_TRUE(world.StepUntil([] { return engine::Log::Contains("Vehicle stopped"); }, 600));
  // If nothing had moved, the comparison after the restart would hold even with R doing nothing.
  ASSERT_NE(DescribeVehicles(), fresh) << "the swipe moved a vehicle";

  world.platform().QueueKey({.key = engine::KeyCode::R, .down = true});
  // The press gets a step of its own before the release is queued, so the two don't fall into the
  // same frame.
  world.Step();
  world.platform().QueueKey({.key = engine::KeyCode::R, .down = false});
  // levelReady may still be true from before the key, so the count going from 1 to 2 is what shows
  // the restart. The index and the number must not grow with it.
  ASSERT_TRUE(world.StepUntil([&] { return loop.levelReady() && loop.levelsStarted() == 2; }, 600));
  EXPECT_EQ(DescribeVehicles(), fresh);
  EXPECT_EQ(loop.currentIndex(), 0u);
  EXPECT_EQ(loop.levelNumber(), 1);
  EXPECT_EQ(LevelLabel(), "关卡 1");
  EXPECT_TRUE(engine::Log::Contains("Level 1 restarted"));
}

TEST_F(Loop, AnUnreadableLevelIsReportedAndSkipped) {
  const std::filesystem::path bad = WriteFile("broken.json", R"({"id": "9", "grid": ["..", "."], "queues": []})");
  // The broken file is the start entry, so the loop can become ready only by moving on to entry 1.
  LevelLoop& loop = Start({bad, Shipped("001.json")}, 0, 0);
  ASSERT_TRUE(world.StepUntil([&] { return loop.levelReady(); }, 600));
  EXPECT_EQ(loop.currentIndex(), 1u);
  EXPECT_TRUE(engine::Log::Contains("broken.json"));
  EXPECT_TRUE(world.engine().isRunning());
}

TEST_F(Loop, AListWithNothingPlayableStopsTheGame) {
  // Two kinds of failure: a.json breaks off after its first brace, and missing.json is never
  // written. With loop entry 0, wrapping would only lead back to the same two files, so the loop
  // has to give up.
  LevelLoop& loop = Start({WriteFile("a.json", "{"), world.dataDir() / "missing.json"}, 0, 0);
  // The result is not used, as the next line checks the same condition and reports it.
  world.StepUntil([&] { return !world.engine().isRunning(); }, 600);
  EXPECT_FALSE(world.engine().isRunning());
  EXPECT_FALSE(loop.levelReady());
  EXPECT_TRUE(engine::Log::Contains("no level of the list can be played"));
}

}  // namespace
}  // namespace content
