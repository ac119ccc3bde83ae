// The six game states. Each sends its event when entered; the initial, playing, won and
// failed states show their window on entry and hide and deactivate it on exit; leaving
// Ready stops every routine of the global scheduler.
#pragma once

#include "game/flow/BaseGameState.hpp"

namespace OrvelGames::Systems::GameStates {

class GameInitialState : public BaseGameState {
 protected:
  void InvokeStateStartEvent() override;
  void OnStateStart() override;
  void OnStateStop() override;
};

class GameReadyState : public BaseGameState {
 protected:
  void InvokeStateStartEvent() override;
  void OnStateStop() override;
};

class GamePlayingState : public BaseGameState {
 protected:
  void InvokeStateStartEvent() override;
  void OnStateStart() override;
  void OnStateStop() override;
};

class GamePausedState : public BaseGameState {
 protected:
  void InvokeStateStartEvent() override;
};

class GameWonState : public BaseGameState {
 protected:
  void InvokeStateStartEvent() override;
  void OnStateStart() override;
  void OnStateStop() override;
};

class GameFailedState : public BaseGameState {
 protected:
  void InvokeStateStartEvent() override;
  void OnStateStart() override;
  void OnStateStop() override;
};

}  // namespace OrvelGames::Systems::GameStates
