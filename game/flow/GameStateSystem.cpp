// The game state machine: start-up state, requests, delayed moves and the saved history.
#include "game/flow/GameStateSystem.hpp"

#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/routine/Timing.hpp"
#include "game/core/EventManager.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems::GameStates {

using EventSystem::EventManager;

// Runs the state machine: start-up picks and starts a state, then requests and level loads move it
// on. MoveToState drops a request, hands it to a waiting routine or performs it at once; a move
// that goes through ends in MoveToStateInstantly, which stops the old state, records the new one
// and starts it. The top of the history names the state entered last, which is what start-up can
// restore from a save.
std::string GameStateSystem::ClassName(std::type_index type) { return Utilities::DottedTypeName(type.name()); }

BaseGameState* GameStateSystem::TryGetGameState(std::type_index type) const {
  for (const auto& state : gameStates) {
    // The null test must come first: typeid needs the object itself to find its dynamic class.
    if (state && std::type_index(typeid(*state)) == type) return state.get();
  }
  return nullptr;
}

BaseGameState* GameStateSystem::GetGameState(const std::string& className) const {
  for (const auto& state : gameStates) {
    if (state && ClassName(typeid(*state)) == className) return state.get();
  }
  return nullptr;
}

// Making the initial state current here does not start it; InitializeState does that.
BaseGameState* GameStateSystem::CurrentGameState() {
  if (_currentGameState == nullptr) {
    _currentGameState = TryGetGameState(typeid(GameInitialState));
    gameStateHistory.push(ClassName(typeid(GameInitialState)));
    engine::Log::Info("Newly initialized current state added to history: {}",
                      Utility::Extentions::ExtentionHelpers::GetLastType(gameStateHistory.top()));
  }
  return _currentGameState;
}

void GameStateSystem::SetCurrentGameState(BaseGameState* state) {
  _currentGameState = state;
  if (state != nullptr) gameStateHistory.push(ClassName(typeid(*state)));
}

void GameStateSystem::StartGame() {
  ++gamesStarted;
  MoveToState<GamePlayingState>();
}

void GameStateSystem::PauseGame() { MoveToState<GamePausedState>(); }

// Enters the same state as StartGame but leaves gamesStarted alone, so a resume is not counted as
// a new game.
void GameStateSystem::ResumeGame() { MoveToState<GamePlayingState>(); }

void GameStateSystem::WinGame() {
  ++gamesWon;
  MoveToState<GameWonState>();
}

void GameStateSystem::FailGame() {
  ++gamesFailed;
  MoveToState<GameFailedState>();
}

void GameStateSystem::MoveToState(std::type_index nextState, bool force) {
  BaseGameState* current = CurrentGameState();
  if (current == nullptr || !current->IsStateActive()) return;
  if (current->DelayForNextState() > 0.0f) {
    // stateEntries is passed by value, so the routine keeps the count as it stood at the request.
    engine::Timing::RunRoutine(MoveToStateCoroutine(current->DelayForNextState(), nextState, force, stateEntries));
    return;
  }
  MoveToStateInstantly(nextState, force);
}

engine::Routine GameStateSystem::MoveToStateCoroutine(float delay, std::type_index nextState, bool force,
                                                      std::uint64_t requester) {
  co_await engine::WaitForSeconds{delay};
  // A move asked for at count 4 finds 5 if another state was entered during the wait, and ends. Of
  // two moves waiting in the same state, the first to finish wins. Comparing counts instead of
  // states also catches a state that was left and entered again.
  if (requester != stateEntries || _currentGameState == nullptr || !_currentGameState->IsStateActive()) co_return;
  MoveToStateInstantly(nextState, force);
}

void GameStateSystem::MoveToStateInstantly(std::type_index nextState, bool force) {
  BaseGameState* current = CurrentGameState();
  // A forced move to the current state goes on, which stops that state and starts it again.
  if (!force && current != nullptr && std::type_index(typeid(*current)) == nextState) return;
  // The target is looked up before the current state is left: a missing one leaves the
  // game in its current, still active, state instead of in none.
  BaseGameState* target = TryGetGameState(nextState);
  if (target == nullptr) {
    engine::Log::Error("There is no state for {} in the Game State List!", ClassName(nextState));
    return;
  }
  if (current != nullptr) current->StopState();
  SetCurrentGameState(target);
  // Raised before StartState, so that a delayed move requested while the state starts carries the
  // new count. With the old one it would be dropped as stale.
  ++stateEntries;
  target->StartState();
}

// After a normal shutdown DeInitialize has unregistered already and this does it again, so
// unregistering has to accept a handler that is gone.
GameStateSystem::~GameStateSystem() { UnregisterFromEvents(); }

void GameStateSystem::Initialize() {
  BaseSystem<GameStateSystem>::Initialize();
  InitializeState();
  RegisterToEvents();
}

void GameStateSystem::DeInitialize() {
  BaseSystem<GameStateSystem>::DeInitialize();
  UnregisterFromEvents();
}

void GameStateSystem::PreSave() {
  BaseSystem<GameStateSystem>::PreSave();
  // Trimmed at each save, as otherwise the saved history would grow with each state entered.
  ClearHistoryExceptLastOne();
}

void GameStateSystem::InitializeState() {
  if (!gameStateHistory.empty() && useHistoryForInitialState) {
    const std::string saved = gameStateHistory.top();
    // Popped because SetCurrentGameState pushes the same name back; left in place it would stand
    // there twice. A name that matches no state is dropped this way too, and CurrentGameState
    // below then falls back to the initial state.
    gameStateHistory.pop();
    if (BaseGameState* state = GetGameState(saved)) {
      SetCurrentGameState(state);
      engine::Log::Info("Loaded current state from history.");
    } else {
      engine::Log::Warning("There is no state for {} in the Game State List!", saved);
    }
  }
  BaseGameState* current = CurrentGameState();
  if (current == nullptr) {
    engine::Log::Error("There is no state for {} in the Game State List!", ClassName(typeid(GameInitialState)));
    return;
  }
  engine::Log::Info("Current state: {}", ClassName(typeid(*current)));
  // Start-up counts as an entry like any move, and again before StartState.
  ++stateEntries;
  current->StartState();
}

void GameStateSystem::RegisterToEvents() { EventManager::RegisterHandler<&GameStateSystem::OnLevelLoaded>(this); }

void GameStateSystem::UnregisterFromEvents() {
  EventManager::UnregisterHandler<&GameStateSystem::OnLevelLoaded>(this);
}

void GameStateSystem::ClearHistoryExceptLastOne() {
  // Also covers the empty stack, on which top() is undefined.
  if (gameStateHistory.size() <= 1) return;
  // Moved and put back into the same storage: trimming at every save allocates nothing.
  std::string top = std::move(gameStateHistory.top());
  while (!gameStateHistory.empty()) gameStateHistory.pop();
  gameStateHistory.push(std::move(top));
}

void GameStateSystem::OnLevelLoaded(const Levels::Events::LevelLoadedEvent&) {
  // Forced, so that a level loaded while the game is already ready starts that state afresh. Force
  // skips just the same-state check: an inactive current state still drops the move and a delay
  // still holds it back.
  MoveToState<GameReadyState>(true);
}

}  // namespace OrvelGames::Systems::GameStates
