// The real first scene run twice in one data directory: a first run, then a restart that
// loads what the first one saved when it quit; the real start-up of the game, from the main
// menu under the loading cover to the first level loaded behind the title; and a level file's
// board taking a swipe while the start-up screen, at 100 %, shows it under its veil.
#include "content/scenes/FirstScene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelList.hpp"
#include "content/registry.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/scenes/ReplayDriver.hpp"
#include "content/templates/BoardGeometry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Objects.hpp"
#include "engine/input/FingerPath.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/AppSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/board/Constants.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/vehicles/BlockVehicle.hpp"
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

// A player who sees the level under the start-up screen's veil and swipes a queue's front
// vehicle drives it onto the board, and the touch is the level's first input (which opens the
// input gate and takes a tutorial hand away): the veil takes no touch.
TEST(FirstScene, ASwipeOnTheLevelUnderTheStartUpVeilIsTheLevelsFirstInput) {
  engine::testing::World world;
  RegisterAll();
  struct SingleLevel {
    SingleLevel() { SetFirstSceneOptions({.titleAtLaunch = false, .handTutorial = false, .preview = {}}); }
    ~SingleLevel() { SetFirstSceneOptions({}); }
  } singleLevel;
  LevelAssets::UseLevel(LevelList::ShippedPath().parent_path() / "003.json");
  engine::SceneManager::LoadScene(kFirstScene);
  using OrvelGames::UI::GameOpenLoadings::GameOpenLoading;
  ASSERT_TRUE(world.StepUntil(
      [] {
        const auto* bar = engine::FindObjectOfType<GameOpenLoading>();
        return bar != nullptr && bar->CurrentPercentage() == 100 && engine::Log::Contains("Level 1 ready");
      },
      600));
  auto* front = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(ReplayDriver::FindVehicle(0, -1));
  ASSERT_NE(front, nullptr);
  const engine::Vector3 roof =
      front->Blocks[0]->position() + engine::Vectors::up * (geometry::BLOCK_BOTTOM + geometry::BLOCK_HEIGHT - 0.01f);
  const auto* camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
  const engine::Vector3 screen = camera->WorldToScreenPoint(roof);
  // Game time stands still while the finger swipes, so the start-up screen (removed after a
  // delay of game time) stays up under it, as on a machine too busy to keep up.
  engine::Time::SetTimeScale(0.0f);
  auto* finger = engine::GameObject::Create("Finger")->AddComponent<engine::ScriptedInput>();
  finger->Add(engine::FingerPath::Swipe({screen.x, screen.y}, engine::Vector2(0.0f, 40.0f), 0.05f));
  world.StepSeconds(0.2);
  EXPECT_NE(engine::FindObjectOfType<GameOpenLoading>(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Swipe Up on the vehicle with its head at 0,-1"));
  EXPECT_TRUE(engine::Log::Contains("First input of level 1")) << "the touch did not reach the board's input";
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(world.StepUntil([] { return !ReplayDriver::BoardBusy(); }, 600));
  EXPECT_GE(front->HeadCoordinates->Y, 0) << "the vehicle is still in its queue";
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
