// The real first scene run twice in one data directory: a first run, then a restart that
// loads what the first one saved when it quit.
#include "content/scenes/FirstScene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "content/registry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/AppSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

using namespace OrvelGames::Systems;

// Five frames of the first scene, then a quit as the application does it.
void RunFirstScene(engine::testing::World& world) {
  RegisterAll();
  engine::SceneManager::LoadScene(kFirstScene);
  world.Step(5);
  world.engine().RequestQuit();
  world.Step();
}

TEST(FirstScene, FirstRunSavesOnQuitAndTheRestartLoadsIt) {
  std::filesystem::path dir;
  {
    engine::testing::World first;
    first.KeepDataDir();
    dir = first.dataDir();
    RunFirstScene(first);
    EXPECT_TRUE(engine::Log::Contains("First run..."));
    EXPECT_FALSE(engine::Log::Contains("Loading from local..."));
    EXPECT_TRUE(engine::Log::Contains("Saving data to local..."));
    EXPECT_EQ(Orvel::FindRegisteredSystem<App::AppSystem>()->SaveDataFormat(), SaveFormat::JSON)
        << "the settings asset of the content is in force";
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "Save.dat"));

  engine::testing::World second({.dataDir = dir});
  RunFirstScene(second);
  EXPECT_TRUE(engine::Log::Contains("Loading from local..."));
  EXPECT_FALSE(engine::Log::Contains("First run..."));
  EXPECT_FALSE(engine::Log::Contains("error"));
  EXPECT_NE(Orvel::FindRegisteredSystem<Scores::ScoreSystem>(), nullptr);
}

// The accessibility switches are saved under keys of their own and come back on a restart.
TEST(FirstScene, AccessibilitySwitchesAreSavedAndLoaded) {
  using Accessibility::AccessibilitySystem;
  std::filesystem::path dir;
  {
    engine::testing::World first;
    first.KeepDataDir();
    dir = first.dataDir();
    RegisterAll();
    engine::SceneManager::LoadScene(kFirstScene);
    first.Step(5);
    ASSERT_NE(Orvel::FindRegisteredSystem<AccessibilitySystem>(), nullptr);
    EXPECT_FALSE(AccessibilitySystem::ColorBlindModeOn());
    Orvel::FindRegisteredSystem<AccessibilitySystem>()->SetColorBlindMode(true);
    Orvel::FindRegisteredSystem<AccessibilitySystem>()->SetReducedMotion(true);
    first.engine().RequestQuit();
    first.Step();
  }
  std::ifstream file(dir / "Save.dat");
  const std::string saved{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(saved.find("Orvel.Accessibility.ColorBlindMode"), std::string::npos);
  EXPECT_NE(saved.find("Orvel.Accessibility.ReducedMotion"), std::string::npos);

  engine::testing::World second({.dataDir = dir});
  RunFirstScene(second);
  EXPECT_TRUE(AccessibilitySystem::ColorBlindModeOn());
  EXPECT_TRUE(AccessibilitySystem::ReducedMotionOn());
}

}  // namespace
}  // namespace content
