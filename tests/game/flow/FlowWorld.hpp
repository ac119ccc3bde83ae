// FlowWorld: a small game on a real headless engine for the flow tests: a first scene with
// Orvel, the save, window, game-state, level (with its controller) and scene systems and the
// loading window; a permanent scene with the spawn manager; a game scene; and a
// level list whose content is a bare object with a CustomLevelController. Events of the flow
// are recorded in the order they are sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/SceneEvents.hpp"
#include "game/flow/BaseLevel.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/flow/SceneSystem.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/WindowSystem.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::testing {

inline constexpr const char* GAME_SCENE = "Scenes/Game.scene";
inline constexpr const char* UI_SCENE = "Scenes/UI.scene";

struct FlowOptions {
  int levels = 5;
  bool useHistoryForInitialState = false;
  float readyDelay = 0.0f;  // Ready's delayForNextState
  bool withGameScene = true;
  bool withInitialState = true;
  double fps = 60.0;
  std::filesystem::path dataDir{};
  std::vector<engine::SceneBuild> extraScenes{};  // more scenes of the build list, not loaded
};

// Records the flow's events as short names ("Initial", "LevelUnloaded", "GameSceneLoaded"...).
class EventLog {
 public:
  EventLog();
  ~EventLog();
  std::vector<std::string> events;
  std::size_t Count(const std::string& name) const;
  void Clear() { events.clear(); }

  void OnInitial(const GameStates::Events::GameInitialEvent&) { events.push_back("Initial"); }
  void OnReady(const GameStates::Events::GameReadyEvent&) { events.push_back("Ready"); }
  void OnPlaying(const GameStates::Events::GamePlayingEvent&) { events.push_back("Playing"); }
  void OnWon(const GameStates::Events::GameWonEvent&) { events.push_back("Won"); }
  void OnFailed(const GameStates::Events::GameFailedEvent&) { events.push_back("Failed"); }
  void OnLevelLoaded(const Levels::Events::LevelLoadedEvent&) { events.push_back("LevelLoaded"); }
  void OnLevelUnloaded(const Levels::Events::LevelUnloadedEvent&) { events.push_back("LevelUnloaded"); }
  void OnSceneLoaded(const Scenes::Events::SceneLoadedEvent& e);
  void OnSceneUnloaded(const Scenes::Events::SceneUnloadedEvent& e);
  void OnGameSceneLoaded(const Scenes::Events::GameSceneLoadedEvent& e);
  void OnGameSceneUnloaded(const Scenes::Events::GameSceneUnloadedEvent& e);
};

class FlowWorld {
 public:
  explicit FlowWorld(FlowOptions options = {});
  ~FlowWorld();

  engine::testing::World world;
  EventLog log;
  Levels::Data::AllLevels levels;
  std::vector<std::shared_ptr<GameStates::BaseGameState>> states;

  GameStates::GameStateSystem& states_() { return *Orvel::GetSystem<GameStates::GameStateSystem>(); }
  Levels::LevelSystem& levelSystem() { return *Orvel::GetSystem<Levels::LevelSystem>(); }
  Scenes::SceneSystem& sceneSystem() { return *Orvel::GetSystem<Scenes::SceneSystem>(); }
  Windows::WindowSystem& windows() { return *Orvel::GetSystem<Windows::WindowSystem>(); }
  Windows::Loading::LoadingWindow* loadingWindow() { return windows().Get<Windows::Loading::LoadingWindow>(); }

  // Steps until the level system's current level is loaded and the loading window is down.
  bool StepUntilLevelLoaded(std::size_t loads);
  // The id of the level content in the game scene, or "" when there is none.
  static std::string LiveLevelContent();

  // Saves every system into the file, as the game does when it goes to the background.
  void Save();

 private:
  FlowOptions options;
};

}  // namespace OrvelGames::Systems::testing
