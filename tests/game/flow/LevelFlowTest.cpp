// Levels loaded through the whole flow: the first load without the loading window, later
// loads behind it, retries, the win on a filled board, and the scene events and unloads.
#include "game/flow/DefaultLevelController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "game/flow/BaseInGamePoolController.hpp"
#include "game/flow/CustomLevelController.hpp"
#include "game/flow/GamePlayPoolSystem.hpp"
#include "game/flow/WinFXPoolController.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "tests/game/flow/FlowWorld.hpp"

namespace OrvelGames::Systems::testing {
namespace {

using InGamePoolSystem::BaseInGamePoolController;
using InGamePoolSystem::GamePlayPoolSystem;

class Spark : public engine::Component {};
// Both controllers hand out the same component type, yet the pool system tells them apart, because
// it finds a controller by its own class and not by what it spawns.
class SparkPool : public BaseInGamePoolController<Spark> {};
class OtherPool : public BaseInGamePoolController<Spark> {};

// Each call registers under the same name. Spawning and the later SpawnedCount query both go
// through here, so they rely on getting the same prefab back.
const engine::Prefab& SparkPrefab() {
  return engine::PrefabRegistry::Register("Spark", [](engine::GameObject& root) { root.AddComponent<Spark>(); });
}

// What was true when LevelUnloadedEvent went out.
struct UnloadWatch {
  FlowWorld* game = nullptr;
  // The three lists grow together, one entry for each event, so comparing a whole list also checks
  // how many unloads there were.
  std::vector<bool> loadingVisible{};
  std::vector<std::string> content{};
  std::vector<std::size_t> pooled{};
  // Left null by tests that watch no pool; pooled then records 0, which says nothing about pools.
  SparkPool* pool = nullptr;

  // The values are sampled inside the event, because once the load has finished the next level's
  // content is in place and the state in between can no longer be seen.
  void On(const Levels::Events::LevelUnloadedEvent&) {
    loadingVisible.push_back(game->loadingWindow() != nullptr && game->loadingWindow()->IsVisible());
    content.push_back(FlowWorld::LiveLevelContent());
    pooled.push_back(pool == nullptr ? 0 : pool->SpawnedObjects().size());
  }
};

void SendProgress(float progress) {
  EventExtensions::Send(OrvelGames::Levels::Events::ProgressChangedEvent::Create(progress));
}

TEST(LevelFlow, TheFirstLevelLoadsWithoutTheLoadingWindowAndLaterOnesBehindIt) {
  FlowWorld game;
  UnloadWatch watch{.game = &game};
  // Registered before the first step so that the unload sent ahead of the very first load is heard
  // too. The manager is given the address of a local, so the handler has to be unregistered before
  // watch goes out of scope.
  EventSystem::EventManager::RegisterHandler<&UnloadWatch::On>(&watch);
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  EXPECT_EQ(FlowWorld::LiveLevelContent(), "L1");
  EXPECT_TRUE(game.states_().CurrentGameState() != nullptr);
  EXPECT_EQ(game.log.Count("Ready"), 1u);
  // The pre-placed loading window covered the start and is gone once the level is there.
  EXPECT_FALSE(game.loadingWindow()->IsVisible());
  EXPECT_EQ(game.loadingWindow()->CanvasGroup()->alpha(), 0.0f);
  // The unload event goes out even when there is no earlier level. Were it absent, first would be
  // the end iterator and the comparison would fail.
  const auto first = std::find(game.log.events.begin(), game.log.events.end(), "LevelUnloaded");
  const auto loaded = std::find(game.log.events.begin(), game.log.events.end(), "LevelLoaded");
  EXPECT_LT(first, loaded);

  // Just short of full must not round up to a win; only the 1.0 below does it.
  SendProgress(0.99f);
  EXPECT_FALSE(game.states_().IsGameWon());
  SendProgress(1.0f);
  EXPECT_TRUE(game.states_().IsGameWon());
  // The number moves on at the win itself, before another load is asked for, so the plain
  // ConfigureAndLoadLevel below loads L2.
  EXPECT_EQ(game.levelSystem().CurrentLevelNumber(), 2);
  SendProgress(1.0f);  // counted again, nothing else
  EXPECT_EQ(game.states_().GamesWon(), 2);

  game.levelSystem().ConfigureAndLoadLevel();
  ASSERT_TRUE(game.StepUntilLevelLoaded(2));
  EXPECT_EQ(FlowWorld::LiveLevelContent(), "L2");
  EXPECT_EQ(watch.loadingVisible, (std::vector<bool>{false, true}));
  EXPECT_EQ(watch.content, (std::vector<std::string>{"", ""}));  // removed before the unload event
  EXPECT_EQ(game.log.Count("Ready"), 2u);
  EventSystem::EventManager::UnregisterHandler<&UnloadWatch::On>(&watch);
}

TEST(LevelFlow, ASecondPressOfTheWonWindowsNextButtonStartsNoSecondLoad) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  SendProgress(1.0f);
  auto* won = game.windows().Get<UI::GameWonWindow>();
  ASSERT_NE(won, nullptr);
  ASSERT_TRUE(game.world.StepUntil([&] { return won->IsVisible(); }, 60));
  // Both presses come with no frame between them, so the second arrives before the first has had a
  // step to load anything.
  won->_NextButton();
  won->_NextButton();
  ASSERT_TRUE(game.StepUntilLevelLoaded(2));
  // The extra frames give an unwanted second load time to finish; without them the counts could be
  // right just because it was still under way.
  game.world.Step(60);
  EXPECT_EQ(game.log.Count("LevelLoaded"), 2u);
  EXPECT_EQ(game.log.Count("GameSceneLoaded Game"), 2u);
  EXPECT_EQ(engine::FindObjectsOfType<OrvelGames::Levels::CustomLevelController>().size(), 1u);
  EXPECT_EQ(FlowWorld::LiveLevelContent(), "L2");

  SendProgress(1.0f);  // the next showing takes a press again
  ASSERT_TRUE(game.world.StepUntil([&] { return won->IsVisible(); }, 60));
  won->_NextButton();
  ASSERT_TRUE(game.StepUntilLevelLoaded(3));
  EXPECT_EQ(FlowWorld::LiveLevelContent(), "L3");
}

TEST(LevelFlow, ALoadAskedForWhileOneIsRunningIsDropped) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  game.levelSystem().ConfigureAndLoadLevel();
  // Three frames are enough to be inside the load and too few to finish it. The second request is
  // dropped and not queued, so the count stays at two after the extra 60 frames.
  game.world.Step(3);
  game.levelSystem().ConfigureAndLoadLevel();  // behind the loading window, mid-load
  ASSERT_TRUE(game.StepUntilLevelLoaded(2));
  game.world.Step(60);
  EXPECT_EQ(game.log.Count("LevelLoaded"), 2u);
  EXPECT_EQ(game.log.Count("GameSceneLoaded Game"), 2u);
  EXPECT_EQ(engine::FindObjectsOfType<OrvelGames::Levels::CustomLevelController>().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("A level is loading already"));
  game.levelSystem().ConfigureAndLoadLevel();  // once loaded, loads go through again
  ASSERT_TRUE(game.StepUntilLevelLoaded(3));
}

TEST(LevelFlow, ARetryRemovesTheContentAndEmptiesThePoolsBeforeSpawningAgain) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  auto* pool = engine::GameObject::Create("SparkPool")->AddComponent<SparkPool>();
  // The retry replaces the game scene. The pool has to outlive that, since the watch and the
  // checks below still read it through a raw pointer.
  engine::DontDestroyOnLoad(&pool->gameObject());
  ASSERT_EQ(Orvel::GetSystem<GamePlayPoolSystem>()->GetPoolManager<SparkPool>(), pool);
  // Three live objects make the later zero meaningful: an empty pool would pass without any
  // despawning.
  for (int i = 0; i < 3; ++i) pool->Spawn(SparkPrefab(), engine::Vector3(0.0f), engine::kIdentityRotation);
  UnloadWatch watch{.game = &game, .pool = pool};
  EventSystem::EventManager::RegisterHandler<&UnloadWatch::On>(&watch);

  // No win was sent, so the current number is still 1 and L1 is loaded again.
  game.levelSystem().ConfigureAndLoadLevel();  // the same level again
  ASSERT_TRUE(game.StepUntilLevelLoaded(2));
  EXPECT_EQ(watch.content, (std::vector<std::string>{""}));
  EXPECT_EQ(watch.pooled, (std::vector<std::size_t>{0}));
  // The controller's own list and the engine's pool keep separate records, so both are checked for
  // leftovers.
  EXPECT_EQ(engine::ObjectPool::Instance().SpawnedCount(SparkPrefab()), 0u);
  EXPECT_EQ(FlowWorld::LiveLevelContent(), "L1");
  EXPECT_EQ(engine::FindObjectsOfType<OrvelGames::Levels::CustomLevelController>().size(), 1u);
  EventSystem::EventManager::UnregisterHandler<&UnloadWatch::On>(&watch);
}

TEST(LevelFlow, TheGameSceneIsReplacedWithItsEventsGameSceneEventFirst) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  // This refers to the live log, so iterators into it hold only until it changes; gameLoaded must
  // not be used after the Clear below.
  const auto& events = game.log.events;
  const auto gameLoaded = std::find(events.begin(), events.end(), "GameSceneLoaded Game");
  ASSERT_NE(gameLoaded, events.end());
  EXPECT_EQ(*(gameLoaded + 1), "SceneLoaded Game");
  EXPECT_NE(std::find(events.begin(), events.end(), "SceneLoaded UI"), events.end());  // permanent ones too
  EXPECT_EQ(engine::SceneManager::GetActiveScene().path(), GAME_SCENE);

  game.log.Clear();
  game.levelSystem().ConfigureAndLoadLevel();
  // The log was cleared, so loads are counted from zero again: 1 here is the second load of this
  // game. A finished load also means the three entries read next exist.
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  EXPECT_EQ(game.log.events[0], "LevelUnloaded");
  EXPECT_EQ(game.log.events[1], "GameSceneUnloaded Game");
  EXPECT_EQ(game.log.events[2], "SceneUnloaded Game");
  // The UI scene was loaded as well, but as a permanent scene it is not listed among the active
  // ones.
  EXPECT_EQ(game.sceneSystem().ActiveScenes(), (std::vector<std::string>{GAME_SCENE}));
}

TEST(LevelFlow, BackgroundUnloadsRunLastFirstFromThePlaceAsked) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  Scenes::SceneSystem& scenes = game.sceneSystem();
  int called = 0;
  // The number is the place in the active list from which scenes are unloaded. With one active
  // scene, place 5 is past the end, so Game stays and UI is appended after it.
  scenes.LoadScene(UI_SCENE, 5, Windows::Loading::LoadingType::None, [&] { ++called; });  // beyond: unloads nothing
  game.world.Step(3);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(scenes.ActiveScenes(), (std::vector<std::string>{GAME_SCENE, UI_SCENE}));
  EXPECT_TRUE(scenes.IsSceneOpen("Game"));
  EXPECT_TRUE(scenes.IsSceneOpen(GAME_SCENE));

  game.log.Clear();
  // Place 0 covers the whole list {Game, UI}: UI goes first, then Game, and the list ends up
  // holding the newly loaded Game alone.
  scenes.LoadScene(GAME_SCENE, 0, Windows::Loading::LoadingType::None, [&] { ++called; });
  game.world.Step(6);
  EXPECT_EQ(called, 2);
  std::vector<std::string> unloads;
  for (const auto& e : game.log.events) {
    // Matching from the start of the name leaves out the "GameSceneUnloaded" entries, which
    // contain the same word further in.
    if (e.starts_with("SceneUnloaded")) unloads.push_back(e);
  }
  EXPECT_EQ(unloads, (std::vector<std::string>{"SceneUnloaded UI", "SceneUnloaded Game"}));
  EXPECT_EQ(scenes.ActiveScenes(), (std::vector<std::string>{GAME_SCENE}));
}

TEST(LevelFlow, ScenesAreKnownByPathOrBareNameAndAnUnknownOneIsRefused) {
  FlowWorld game;
  Scenes::SceneSystem& scenes = game.sceneSystem();
  EXPECT_TRUE(scenes.IsSceneValid(GAME_SCENE));
  EXPECT_TRUE(scenes.IsSceneValid("Game"));
  // A path without its extension is neither the full path nor the bare name, so it does not match.
  EXPECT_FALSE(scenes.IsSceneValid("Scenes/Game"));
  EXPECT_FALSE(scenes.IsSceneValid("Nowhere"));
  bool called = false;
  scenes.LoadScene("Scenes/Nowhere.scene", 0, Windows::Loading::LoadingType::None, [&] { called = true; });
  game.world.Step(3);
  // A refused scene never runs its callback, so a caller must not count on it to carry on.
  EXPECT_FALSE(called);
  EXPECT_TRUE(engine::Log::Contains("Scenes/Nowhere.scene is not a valid scene!"));
}

TEST(LevelFlow, AGameSceneMissingFromTheBuildLeavesTheLevelUnloaded) {
  FlowWorld game(FlowOptions{.withGameScene = false});
  game.world.Step(30);
  // The unload event comes before the scene is asked for, so it is sent even though the load then
  // stops.
  EXPECT_EQ(game.log.Count("LevelUnloaded"), 1u);
  EXPECT_EQ(game.log.Count("LevelLoaded"), 0u);
  EXPECT_TRUE(engine::Log::Contains("Scenes/Game.scene is not a valid scene!"));
}

TEST(LevelFlow, AGameQuitAndStartedAgainInOneProcessHearsOnlyItsOwnSystems) {
  {
    FlowWorld first;
    ASSERT_TRUE(first.StepUntilLevelLoaded(1));
    first.world.engine().RequestQuit();  // systems skip DeInitialize while the game shuts down
    first.world.Step();
  }
  FlowWorld second;
  ASSERT_TRUE(second.StepUntilLevelLoaded(1));
  // One win should move the number from 1 to 2 and send a single "Won"; a system still listening
  // from the first game could show up as an extra count.
  SendProgress(1.0f);
  EXPECT_TRUE(second.states_().IsGameWon());
  EXPECT_EQ(second.levelSystem().CurrentLevelNumber(), 2);
  EXPECT_EQ(second.log.Count("Won"), 1u);
}

TEST(InGamePools, ControllersKeepWhatTheyHandedOut) {
  FlowWorld game(FlowOptions{.withGameScene = false});
  auto& system = *Orvel::GetSystem<GamePlayPoolSystem>();
  system.DespawnAll();  // nothing registered: nothing happens
  EXPECT_EQ(system.GetPoolManager<SparkPool>(), nullptr);

  auto* pool = engine::GameObject::Create("SparkPool")->AddComponent<SparkPool>();
  // A second controller of a class does not replace the first one. It still spawns and keeps its
  // own list, but the system's DespawnAll does not reach it.
  auto* second = engine::GameObject::Create("SparkPool2")->AddComponent<SparkPool>();
  EXPECT_EQ(system.GetPoolManager<SparkPool>(), pool);  // the first of its class
  Spark* a = pool->Spawn(SparkPrefab(), engine::Vector3(0.0f), engine::kIdentityRotation);
  // Objects from this overload are tracked in the same list as those spawned at a position.
  Spark* b = pool->Spawn(SparkPrefab(), nullptr, false);
  Spark* c = pool->Spawn(SparkPrefab(), engine::Vector3(1.0f), engine::kIdentityRotation);
  Spark* foreign = second->Spawn(SparkPrefab(), nullptr, false);
  pool->Despawn(foreign);  // not handed out by this one
  EXPECT_EQ(pool->SpawnedObjects().size(), 3u);
  EXPECT_TRUE(engine::ObjectPool::Instance().IsSpawned(&foreign->gameObject()));
  // Taking out the middle one of a, b, c leaves a and c in the order they were spawned.
  pool->Despawn(b);
  ASSERT_EQ(pool->SpawnedObjects().size(), 2u);
  EXPECT_EQ(pool->SpawnedObjects()[0].Get(), a);
  EXPECT_EQ(pool->SpawnedObjects()[1].Get(), c);

  system.DespawnAll();
  EXPECT_TRUE(pool->SpawnedObjects().empty());
  EXPECT_FALSE(engine::ObjectPool::Instance().IsSpawned(&a->gameObject()));
  EXPECT_TRUE(engine::ObjectPool::Instance().IsSpawned(&foreign->gameObject()));  // its controller is not registered
  // Calling it on a list that is already empty is harmless.
  pool->DespawnAll();
  EXPECT_TRUE(pool->SpawnedObjects().empty());

  second->SetEnabled(false);  // removes the entry of the class, whichever it held
  EXPECT_EQ(system.GetPoolManager<SparkPool>(), nullptr);
  auto* other = engine::GameObject::Create("OtherPool")->AddComponent<OtherPool>();
  EXPECT_EQ(system.GetPoolManager<OtherPool>(), other);
}

TEST(InGamePools, WinBurstsComeFromThePoolAndGoBackWithTheLevel) {
  FlowWorld game(FlowOptions{.withGameScene = false});
  const engine::Prefab burst{"WinFX", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>()->count = 5; }};
  auto* controller = engine::GameObject::Create("WinFX")->AddComponent<InGamePoolSystem::WinFXPoolController>();
  EXPECT_EQ(controller->SetWinFx(engine::Vector3(0.0f), engine::kIdentityRotation), nullptr);  // no template
  controller->winFXPrefab = &burst;
  engine::ParticleSystem* first = controller->SetWinFx(engine::Vector3(1.0f), engine::kIdentityRotation);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->particleCount(), 5u);
  EXPECT_EQ(Orvel::GetSystem<GamePlayPoolSystem>()->GetPoolManager<InGamePoolSystem::WinFXPoolController>(), controller);

  Orvel::GetSystem<GamePlayPoolSystem>()->DespawnAll();
  // A frame runs before the children are counted, so the check sees the burst after its return has
  // been fully carried out.
  game.world.Step();
  EXPECT_TRUE(controller->SpawnedObjects().empty());
  EXPECT_EQ(first->transform().childCount(), 0) << "a returned burst keeps no cubes";
  // first could still be read after its return because the pool keeps the clone instead of
  // destroying it. The same address comes back here with 5 particles, neither 0 nor an added-up
  // 10.
  engine::ParticleSystem* again = controller->SetWinFx(engine::Vector3(2.0f), engine::kIdentityRotation);
  EXPECT_EQ(again, first) << "the clone is reused";
  EXPECT_EQ(again->particleCount(), 5u) << "and bursts again";
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
