// TitleAtLaunch: keeps the title screen up after start-up. The first level loads behind the
// start-up bar and moves the game out of its initial state, which hides the title; this
// shows it again once, after the start-up bar has gone, so that the player starts with the
// play button.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace content {

class TitleAtLaunch : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e);

  // Until the title is back up: what starts a level waits for it.
  static bool Holding();

 private:
  engine::Routine ShowAgain();
  bool shown = false;
  bool holding = true;
};

}  // namespace content
