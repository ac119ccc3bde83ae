// HapticManager: listens for the game being won or failed while enabled; the handlers are
// where a game gives those moments a haptic of its own, and this one gives none.
#pragma once

#include "engine/core/Component.hpp"
#include "game/core/events/GameStateEvents.hpp"

namespace OrvelGames::Systems::Vibration {

class HapticManager : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameWon(const GameStates::Events::GameWonEvent& e);
  void OnGameFailed(const GameStates::Events::GameFailedEvent& e);
};

}  // namespace OrvelGames::Systems::Vibration
