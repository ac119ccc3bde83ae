// The game state machine on a running game: start-up, history, forced Ready on every level
// load, counters, delayed moves and a state missing from the list.
#include "game/flow/GameStateSystem.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/routine/Timing.hpp"
#include "engine/serial/Value.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "tests/game/flow/FlowWorld.hpp"

namespace OrvelGames::Systems::testing {
namespace {

using namespace GameStates;

// The history is a std::stack, whose top() is undefined when it is empty, so an empty history
// reads as "" here.
std::string Top(const GameStateSystem& system) {
  return system.GameStateHistory().empty() ? "" : system.GameStateHistory().top();
}

// A game without a game scene: no level ever loads, the state machine is left alone.
FlowOptions StatesOnly() { return FlowOptions{.withGameScene = false}; }

// Both arguments are null because no level was loaded, so whatever handles the event in these
// tests has to cope with null.
void SendLevelLoaded() { EventExtensions::Send(Levels::Events::LevelLoadedEvent::Create(nullptr, nullptr)); }

TEST(GameStates, FirstLaunchEntersTheInitialStateAndShowsTheMainMenu) {
  FlowWorld game(StatesOnly());
  GameStateSystem& states = game.states_();
  EXPECT_TRUE(states.IsGameInitialState());
  // Start-up itself pushes the first entry, so later tests count from one: a first Ready makes the
  // history two deep.
  EXPECT_EQ(states.GameStateHistory().size(), 1u);
  EXPECT_EQ(Top(states), "OrvelGames.Systems.GameStates.GameInitialState");
  EXPECT_EQ(game.log.Count("Initial"), 1u);
  EXPECT_TRUE(engine::Log::Contains("Newly initialized current state added to history: GameInitialState"));
  game.world.Step(5);
  EXPECT_TRUE(game.windows().IsVisible<UI::MainMenuWindow>());
}

TEST(GameStates, EveryLevelLoadReentersReadyAndLeavingReadyStopsTheScheduler) {
  FlowWorld game(StatesOnly());
  GameStateSystem& states = game.states_();
  SendLevelLoaded();
  EXPECT_EQ(game.log.Count("Ready"), 1u);
  EXPECT_EQ(states.GameStateHistory().size(), 2u);
  game.world.Step(5);
  // The window still exists after Ready is entered, so the check is on its object being inactive
  // and not on Get returning null.
  EXPECT_FALSE(game.windows().Get<UI::MainMenuWindow>()->gameObject().activeSelf());

  bool ran = false;
  // The flag is a parameter and not a capture: a coroutine frame keeps its parameters, while
  // captures live in the closure, a temporary that is gone once this statement ends. The reference
  // stays good because ran outlives the steps below.
  engine::Timing::RunRoutine([](bool& flag) -> engine::Routine {
    co_await engine::WaitForSeconds{1.0f};
    flag = true;
  }(ran));
  // Ready is already current, yet the event leaves and enters it again, unlike a repeated WinGame.
  // Stepping 1.5 s goes past the routine's 1 s wait, so a flag that is still false means the
  // routine was stopped and is not just late.
  SendLevelLoaded();
  EXPECT_EQ(game.log.Count("Ready"), 2u);
  EXPECT_EQ(states.GameStateHistory().size(), 3u);
  game.world.StepSeconds(1.5);
  EXPECT_FALSE(ran);
}

TEST(GameStates, RequestsCountBeforeTheyAreDroppedAsRepeats) {
  FlowWorld game(StatesOnly());
  GameStateSystem& states = game.states_();
  SendLevelLoaded();
  states.WinGame();  // straight from Ready, as when no tutorial started play
  EXPECT_TRUE(states.IsGameWon());
  EXPECT_EQ(game.log.Count("Won"), 1u);
  const std::size_t history = states.GameStateHistory().size();
  // The counter follows requests and not entries: this second call takes GamesWon to 2, while the
  // event count and the history stay as they were.
  states.WinGame();
  EXPECT_EQ(states.GamesWon(), 2);
  EXPECT_EQ(game.log.Count("Won"), 1u);
  EXPECT_EQ(states.GameStateHistory().size(), history);

  states.StartGame();
  states.StartGame();
  EXPECT_EQ(states.GamesStarted(), 2);
  EXPECT_EQ(game.log.Count("Playing"), 1u);
  states.FailGame();
  EXPECT_TRUE(states.IsGameFailed());
  EXPECT_EQ(states.GamesFailed(), 1);
  // The pause is asked for from the failed state, not from play, and is still taken; resuming then
  // leads to Playing.
  states.PauseGame();
  EXPECT_TRUE(states.IsGamePaused());
  states.ResumeGame();
  EXPECT_TRUE(states.IsGamePlaying());
}

TEST(GameStates, ADelayedStateMovesLaterAndOnlyWhileItIsStillCurrent) {
  FlowWorld game(FlowOptions{.readyDelay = 0.5f, .withGameScene = false});
  GameStateSystem& states = game.states_();
  SendLevelLoaded();
  states.StartGame();
  EXPECT_FALSE(states.IsGamePlaying());  // the request returns at once
  // The two steps fall on either side of the 0.5 s delay, at 0.4 s and 0.6 s in total, far enough
  // from it that frame rounding does not matter.
  game.world.StepSeconds(0.4);
  EXPECT_FALSE(states.IsGamePlaying());
  game.world.StepSeconds(0.2);
  EXPECT_TRUE(states.IsGamePlaying());

  // Of two moves asked for in one visit of a delaying state, the first leaves the state and
  // the other, whose state is gone, is dropped.
  states.WinGame();
  // The won state is already current when its delay is set, so the test relies on the delay being
  // read when the next state is asked for.
  for (const auto& state : states.gameStates) {
    if (dynamic_cast<GameWonState*>(state.get()) != nullptr) state->delayForNextState = 0.5f;
  }
  states.StartGame();
  states.FailGame();
  // One second is enough for both moves to fall due. If the second were not dropped, the game
  // would end up failed and the log would hold a "Failed".
  game.world.StepSeconds(1.0);
  EXPECT_TRUE(states.IsGamePlaying());
  EXPECT_EQ(game.log.Count("Failed"), 0u);
}

TEST(GameStates, AStateMissingFromTheListLeavesTheCurrentStateActive) {
  FlowWorld game(StatesOnly());
  GameStateSystem& states = game.states_();
  // The cast's pointer serves as the predicate: non-null means the entry is a GameWonState and is
  // erased.
  std::erase_if(states.gameStates, [](const auto& state) { return dynamic_cast<GameWonState*>(state.get()); });
  SendLevelLoaded();
  states.WinGame();
  EXPECT_TRUE(engine::Log::Contains("There is no state for OrvelGames.Systems.GameStates.GameWonState in the Game State List!"));
  EXPECT_TRUE(states.CurrentGameState()->IsStateActive());
  states.StartGame();  // later requests still work
  EXPECT_TRUE(states.IsGamePlaying());
}

TEST(GameStates, QueriesBeforeStartUpCreateTheInitialState) {
  FlowWorld game(FlowOptions{.withGameScene = false, .withInitialState = true});
  // This system is built directly and not added to a game object, so the first query has to create
  // the initial state. It borrows the state objects of the running game.
  GameStateSystem fresh;
  fresh.gameStates = game.states;
  EXPECT_TRUE(fresh.IsGameInitialState());
  EXPECT_EQ(fresh.GameStateHistory().size(), 1u);
  EXPECT_FALSE(fresh.IsGamePlaying());
}

TEST(GameStates, TheSavedHistoryHoldsOneEntryAndCanRestoreTheWonState) {
  std::filesystem::path dataDir;
  {
    // The block destroys the first game before the second is built, since systems are looked up
    // through the static Orvel::GetSystem.
    FlowWorld game(StatesOnly());
    GameStateSystem& states = game.states_();
    // In memory the history grows to four entries (Initial, Ready, Playing, Won); the save holds
    // just the top one.
    SendLevelLoaded();
    states.StartGame();
    states.WinGame();
    game.Save();
    const auto history = Orvel::GetSystem<SaveSystem>()->Get<std::stack<std::string>>("Orvel.Game.History", {});
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.top(), "OrvelGames.Systems.GameStates.GameWonState");
    // The path is copied and the directory kept while the game still exists, because the second
    // game starts from that save. The test removes the directory itself at the end.
    dataDir = game.world.dataDir();
    game.world.KeepDataDir();
  }
  FlowWorld again(FlowOptions{.useHistoryForInitialState = true, .withGameScene = false, .dataDir = dataDir});
  GameStateSystem& states = again.states_();
  EXPECT_TRUE(states.IsGameWon());
  EXPECT_EQ(again.log.Count("Won"), 1u);
  EXPECT_EQ(again.log.Count("Initial"), 0u);
  EXPECT_TRUE(engine::Log::Contains("Loaded current state from history."));
  // Entering Won on restore sends the event again, but the same win is not counted twice.
  EXPECT_EQ(states.GamesWon(), 1);
  again.world.Step(5);
  EXPECT_TRUE(again.windows().IsVisible<UI::GameWonWindow>());
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
