// The flow tests' game.
#include "tests/game/flow/FlowWorld.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/CustomLevelController.hpp"
#include "game/flow/DefaultLevelController.hpp"
#include "game/flow/GameStates.hpp"
#include "game/flow/LevelSpawnManager.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/ui/GameFailedWindow.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"

namespace OrvelGames::Systems::testing {
namespace {

using EventSystem::EventManager;

// The rect, canvas and canvas group are added before the window component, so they are already on
// the object when the window looks for them.
template <class T>
void BuildWindow(engine::GameObject& root) {
  engine::RectTransform::Of(root);
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasGroup>();
  root.AddComponent<T>();
}

// Registers a builder under the name and returns the registry's own prefab by reference, which
// stays usable only until the registry is cleared.
template <class T>
const engine::Prefab& WindowTemplate(const std::string& name) {
  return engine::PrefabRegistry::Register(name, [](engine::GameObject& root) { BuildWindow<T>(root); });
}

// Marks a level's content with its id.
class LevelContent : public engine::Component {
 public:
  std::string id;
};

}  // namespace

// The bus stores this object's address with each method. A handler added here needs its
// counterpart in the destructor, or a later send would call into a dead log.
EventLog::EventLog() {
  EventManager::RegisterHandler<&EventLog::OnInitial>(this);
  EventManager::RegisterHandler<&EventLog::OnReady>(this);
  EventManager::RegisterHandler<&EventLog::OnPlaying>(this);
  EventManager::RegisterHandler<&EventLog::OnWon>(this);
  EventManager::RegisterHandler<&EventLog::OnFailed>(this);
  EventManager::RegisterHandler<&EventLog::OnLevelLoaded>(this);
  EventManager::RegisterHandler<&EventLog::OnLevelUnloaded>(this);
  EventManager::RegisterHandler<&EventLog::OnSceneLoaded>(this);
  EventManager::RegisterHandler<&EventLog::OnSceneUnloaded>(this);
  EventManager::RegisterHandler<&EventLog::OnGameSceneLoaded>(this);
  EventManager::RegisterHandler<&EventLog::OnGameSceneUnloaded>(this);
}

EventLog::~EventLog() {
  EventManager::UnregisterHandler<&EventLog::OnInitial>(this);
  EventManager::UnregisterHandler<&EventLog::OnReady>(this);
  EventManager::UnregisterHandler<&EventLog::OnPlaying>(this);
  EventManager::UnregisterHandler<&EventLog::OnWon>(this);
  EventManager::UnregisterHandler<&EventLog::OnFailed>(this);
  EventManager::UnregisterHandler<&EventLog::OnLevelLoaded>(this);
  EventManager::UnregisterHandler<&EventLog::OnLevelUnloaded>(this);
  EventManager::UnregisterHandler<&EventLog::OnSceneLoaded>(this);
  EventManager::UnregisterHandler<&EventLog::OnSceneUnloaded>(this);
  EventManager::UnregisterHandler<&EventLog::OnGameSceneLoaded>(this);
  EventManager::UnregisterHandler<&EventLog::OnGameSceneUnloaded>(this);
}

// Compares whole entries. Scene events carry the scene's name, so they have to be asked for in
// full, as in "SceneLoaded First".
std::size_t EventLog::Count(const std::string& name) const {
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), name));
}

void EventLog::OnSceneLoaded(const Scenes::Events::SceneLoadedEvent& e) {
  // Needs the record to carry a scene, since its name is read without a check.
  events.push_back("SceneLoaded " + e.Scene->name());
}
void EventLog::OnSceneUnloaded(const Scenes::Events::SceneUnloadedEvent& e) {
  events.push_back("SceneUnloaded " + e.Scene->name());
}
void EventLog::OnGameSceneLoaded(const Scenes::Events::GameSceneLoadedEvent& e) {
  events.push_back("GameSceneLoaded " + e.Scene->name());
}
void EventLog::OnGameSceneUnloaded(const Scenes::Events::GameSceneUnloadedEvent& e) {
  events.push_back("GameSceneUnloaded " + e.Scene->name());
}

// Sets up prefabs, levels, states and scenes, and only then loads the first scene, whose builder
// reads all of them. Members are constructed before this body runs, so the log is already
// listening when the first events are sent.
FlowWorld::FlowWorld(FlowOptions flowOptions)
    : world(engine::testing::WorldOptions{.fps = flowOptions.fps, .dataDir = flowOptions.dataDir}),
      options(flowOptions) {
  // The registry is shared by the whole program. Clearing has to come before the window templates
  // are registered below, because the code keeps references to those prefabs.
  engine::PrefabRegistry::Clear();
  std::vector<Windows::WindowPrefab> windowPrefabs = {
      Windows::WindowPrefab::Of<UI::MainMenuWindow>(WindowTemplate<UI::MainMenuWindow>("MainMenuWindow")),
      Windows::WindowPrefab::Of<UI::GamePlayWindow>(WindowTemplate<UI::GamePlayWindow>("GamePlayWindow")),
      Windows::WindowPrefab::Of<UI::GameWonWindow>(WindowTemplate<UI::GameWonWindow>("GameWonWindow")),
      Windows::WindowPrefab::Of<UI::GameFailedWindow>(WindowTemplate<UI::GameFailedWindow>("GameFailedWindow")),
  };
  for (int i = 0; i < options.levels; ++i) {
    auto level = std::make_shared<Levels::Data::LevelData>();
    level->id = "L" + std::to_string(i);
    // The builder copies the id, since it runs long after this loop turn has ended. With i = 2 the
    // prefab is "Levels/L2" and its content answers "L2". The level keeps the address of the
    // registry's prefab.
    level->LevelController = &engine::PrefabRegistry::Register("Levels/" + level->id, [id = level->id](engine::GameObject& root) {
      root.AddComponent<OrvelGames::Levels::CustomLevelController>();
      root.AddComponent<LevelContent>()->id = id;
    });
    levels.Levels.push_back(level);
  }
  // The initial state is optional; without it the ready state heads the list. The order built here
  // is the one handed to the game state system.
  if (options.withInitialState) states.push_back(std::make_shared<GameStates::GameInitialState>());
  auto ready = std::make_shared<GameStates::GameReadyState>();
  ready->delayForNextState = options.readyDelay;
  states.push_back(ready);
  states.push_back(std::make_shared<GameStates::GamePlayingState>());
  states.push_back(std::make_shared<GameStates::GamePausedState>());
  states.push_back(std::make_shared<GameStates::GameWonState>());
  states.push_back(std::make_shared<GameStates::GameFailedState>());

  // The first scene's builder copies the window list, which is local to this constructor, but
  // reaches states, levels and options through `this`. The FlowWorld must therefore stay at its
  // address while the scene can be built.
  std::vector<engine::SceneBuild> build = {
      {"Scenes/First.scene",
       [this, windowPrefabs](engine::Scene) {
         engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
         engine::GameObject::Create("SaveSystem")->AddComponent<SaveSystem>();
         engine::GameObject::Create("WindowSystem")->AddComponent<Windows::WindowSystem>()->WindowPrefabs() =
             windowPrefabs;
         auto* gameStates =
             engine::GameObject::Create("GameStateSystem")->AddComponent<GameStates::GameStateSystem>();
         // Fields can be set after AddComponent because components made in a scene builder wake
         // only once the builder has finished.
         gameStates->gameStates = states;
         gameStates->useHistoryForInitialState = options.useHistoryForInitialState;
         engine::GameObject* levelObject = engine::GameObject::Create("LevelSystem");
         // Points at this object's own level list, not a copy, so a test that changes `levels`
         // changes what the system sees.
         levelObject->AddComponent<Levels::LevelSystem>()->allLeves = &levels;
         // Placed as a child of the level system's object, while the controllers of the single
         // levels come from the prefabs registered above.
         engine::GameObject::Create("DefaultLevelController", &levelObject->transform())
             ->AddComponent<Levels::LevelController::DefaultLevelController>();
         // The loading window is built straight into the scene and is not among the window
         // system's prefabs.
         BuildWindow<Windows::Loading::LoadingWindow>(*engine::GameObject::Create("LoadingWindow"));
         auto* scenes = engine::GameObject::Create("SceneSystem")->AddComponent<Scenes::SceneSystem>();
         scenes->permanentScenes = {Scenes::SceneReference{UI_SCENE}};
         // The game scene is named here even when withGameScene is off. The reference then leads
         // to a scene that is not in the build list, which lets tests try that case.
         scenes->gameScenes = {Scenes::SceneReference{GAME_SCENE}};
       }},
      {UI_SCENE,
       [](engine::Scene) {
         engine::GameObject::Create("LevelSpawnManager")->AddComponent<OrvelGames::Levels::LevelSpawnManager>();
       }},
  };
  if (options.withGameScene) {
    build.push_back({GAME_SCENE, [](engine::Scene) { engine::GameObject::Create("GameSceneRoot"); }});
  }
  // Extra scenes go at the end, so the scenes above keep their positions in the build list.
  build.insert(build.end(), options.extraScenes.begin(), options.extraScenes.end());
  engine::SceneManager::SetBuildList(build);
  engine::SceneManager::LoadScene("First");
  // The first scene is loaded by its short name, and one step is run, before a test gets the
  // world.
  world.Step();
}

// Drops the templates so that the next test does not find them. This body runs before the members
// are destroyed, so the world still exists at this point.
FlowWorld::~FlowWorld() { engine::PrefabRegistry::Clear(); }

// A load counts as finished when the event has been sent often enough and the loading window is
// neither shown nor fading out. `loads` is the total since the log began, not the number still to
// come: waiting for a second level takes 2.
bool FlowWorld::StepUntilLevelLoaded(std::size_t loads) {
  return world.StepUntil([&] {
    auto* window = loadingWindow();
    return log.Count("LevelLoaded") >= loads && window != nullptr && !window->IsVisible() &&
           !window->IsDisappearing();
  });
}

// Reads the id from whichever level content is alive, for example "L1"; an empty string means that
// no level is loaded.
std::string FlowWorld::LiveLevelContent() {
  auto* content = engine::FindObjectOfType<LevelContent>();
  return content == nullptr ? "" : content->id;
}

void FlowWorld::Save() {
  auto* save = Orvel::GetSystem<SaveSystem>();
  // Saving the systems' fields comes before Write, so what goes to storage holds their current
  // values.
  save->SaveAll();
  save->Write();
}

}  // namespace OrvelGames::Systems::testing
