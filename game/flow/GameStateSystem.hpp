// GameStateSystem: the coarse state of play. Any state may be asked for from any state; a
// request is dropped while the current state is inactive or when the state asked for is
// already current (unless forced), and waits when the current state delays its exit. It
// counts started, won and failed games and saves the class of the state last entered.
#pragma once

#include <cstdint>
#include <memory>
#include <stack>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/flow/BaseGameState.hpp"
#include "game/flow/GameStates.hpp"
#include "game/persistence/SavedAs.hpp"
#include "game/persistence/StackCodec.hpp"

namespace OrvelGames::Systems::GameStates {

class GameStateSystem : public BaseSystem<GameStateSystem> {
 public:
  static constexpr int ExecutionOrder = -997;

  // One state per class, looked up by exact class; set by the scene.
  std::vector<std::shared_ptr<BaseGameState>> gameStates;
  // Start in the state saved last instead of the initial state.
  bool useHistoryForInitialState = false;

  // The current state; the initial state is made current on first use.
  BaseGameState* CurrentGameState();
  // Makes the state current and pushes its class onto the history.
  void SetCurrentGameState(BaseGameState* state);

  std::int32_t GamesStarted() const { return gamesStarted; }
  std::int32_t GamesWon() const { return gamesWon; }
  std::int32_t GamesFailed() const { return gamesFailed; }
  bool IsNewUser() const { return isNewUser; }
  void SetIsNewUser(bool value) { isNewUser = value; }
  // Full class names of the states entered, most recent on top.
  const std::stack<std::string>& GameStateHistory() const { return gameStateHistory; }
  void SetGameStateHistory(std::stack<std::string> value) { gameStateHistory = std::move(value); }

  bool IsGameInitialState() { return Is<GameInitialState>(); }
  bool IsGamePlaying() { return Is<GamePlayingState>(); }
  bool IsGamePaused() { return Is<GamePausedState>(); }
  bool IsGameWon() { return Is<GameWonState>(); }
  bool IsGameFailed() { return Is<GameFailedState>(); }

  void StartGame();
  void PauseGame();
  void ResumeGame();
  void WinGame();
  void FailGame();
  void MoveToState(std::type_index nextState, bool force);
  template <class State>
  void MoveToState(bool force = false) {
    MoveToState(typeid(State), force);
  }

  // Destroyed while the game shuts down, a system skips DeInitialize: its handlers must
  // not outlive it.
  ~GameStateSystem() override;

  void Initialize() override;
  void DeInitialize() override;
  void PreSave() override;

  void OnLevelLoaded(const Levels::Events::LevelLoadedEvent& e);

  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Game.GamesStarted", &GameStateSystem::gamesStarted},
                      SavedAs{"Orvel.Game.GamesWon", &GameStateSystem::gamesWon},
                      SavedAs{"Orvel.Game.GamesFailed", &GameStateSystem::gamesFailed},
                      SavedAs{"Orvel.Game.IsNewUser", &GameStateSystem::isNewUser},
                      SavedAs{"Orvel.Game.History", &GameStateSystem::gameStateHistory}};
  }

 private:
  template <class State>
  bool Is() {
    return dynamic_cast<State*>(CurrentGameState()) != nullptr;
  }

  void InitializeState();
  void RegisterToEvents();
  void UnregisterFromEvents();
  void ClearHistoryExceptLastOne();
  // `requester` is the state that was current when the move was asked for; the move is
  // dropped when that state has been left since.
  engine::Routine MoveToStateCoroutine(float delay, std::type_index nextState, bool force,
                                       std::uint64_t requester);
  void MoveToStateInstantly(std::type_index nextState, bool force);
  // The first state of exactly that class, or null.
  BaseGameState* TryGetGameState(std::type_index type) const;
  BaseGameState* GetGameState(const std::string& className) const;
  static std::string ClassName(std::type_index type);

  BaseGameState* _currentGameState = nullptr;
  // Counts entries into states, so that a delayed move can tell whether its state was left.
  std::uint64_t stateEntries = 0;
  std::int32_t gamesStarted = 0;
  std::int32_t gamesWon = 0;
  std::int32_t gamesFailed = 0;
  bool isNewUser = true;
  std::stack<std::string> gameStateHistory;
};

}  // namespace OrvelGames::Systems::GameStates
