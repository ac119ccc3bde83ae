// BaseGameState: one coarse state of play (initial screen, ready, playing, paused, won,
// failed). Entering it sends its event and runs its entry hook; leaving runs its exit hook.
// A state may hold every request to leave it for `delayForNextState` seconds.
#pragma once

namespace OrvelGames::Systems::GameStates {

class BaseGameState {
 public:
  float delayForNextState = 0.0f;  // seconds of game time; 0 moves at once

  virtual ~BaseGameState() = default;

  float DelayForNextState() const { return delayForNextState; }
  bool IsStateActive() const { return isStateActive; }

  void StartState() {
    isStateActive = true;
    InvokeStateStartEvent();
    OnStateStart();
  }
  void StopState() {
    isStateActive = false;
    OnStateStop();
  }

 protected:
  virtual void InvokeStateStartEvent() = 0;
  virtual void OnStateStart() {}
  virtual void OnStateStop() {}

 private:
  bool isStateActive = false;
};

}  // namespace OrvelGames::Systems::GameStates
