// The real first scene run twice in one data directory: a first run, then a restart that
// loads what the first one saved when it quit; and the real start-up of the game, from the
// main menu under the loading cover to the first level loaded behind the title.
#include "content/scenes/FirstScene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelList.hpp"
#include "content/registry.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/AppSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/WindowSystem.hpp"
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

TEST(FirstScene, TheGameStartsOnTheTitleWithTheListsSecondEntryLoadedUnderTheCover) {
  engine::testing::World world;
  RegisterAll();
  LevelAssets::UseList(LevelList::ShippedPath());
  engine::SceneManager::LoadScene(kFirstScene);
  world.Step();
  auto* states = Orvel::FindRegisteredSystem<GameStates::GameStateSystem>();
  ASSERT_NE(states, nullptr);
  EXPECT_TRUE(states->IsGameInitialState());
  auto* windows = Orvel::GetSystem<Windows::WindowSystem>();
  auto* loading = windows->Get<Windows::Loading::LoadingWindow>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->CanvasGroup()->alpha(), 1.0f) << "the cover is up from the first frame";
  ASSERT_NE(windows->Get<OrvelGames::UI::MainMenuWindow>(), nullptr);

  bool appeared = false;
  ASSERT_TRUE(world.StepUntil(
      [&] {
        appeared = appeared || loading->IsAppearing();
        return engine::Log::Contains("Level 1 ready: 002");
      },
      600));
  EXPECT_FALSE(appeared) << "the first level loads without showing the loading window";
  EXPECT_FALSE(loading->IsVisible());
  EXPECT_FALSE(states->IsGameInitialState());
  auto* title = windows->Get<OrvelGames::UI::MainMenuWindow>();
  EXPECT_TRUE(world.StepUntil([&] { return title->gameObject().activeSelf() && title->IsVisible(); }, 600))
      << "the title comes back over the loaded level and stays until Play";
  EXPECT_EQ(Orvel::FindRegisteredSystem<Levels::LevelSystem>()->CurrentLevel()->ID(), "002");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().path(), scenes::GAME_SCENE);
  EXPECT_TRUE(engine::Log::Contains("Queue front: column 0"));
  std::string label;
  for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
    if (text->name() == "LevelText") label = text->text();
  }
  EXPECT_EQ(label, "关卡 1") << "the label shows the highest level reached";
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
