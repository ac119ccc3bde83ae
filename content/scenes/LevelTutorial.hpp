// LevelTutorial: what starts each level of the game scene. A new player's first level shows
// the swipe hand on a queue's front vehicle (its appearance opens the input gate and the
// first touch starts the game); every other level opens the gate and starts at once, so the
// in-game screen is there from the first frame. Nothing starts while the title is up or a
// level load covers the screen.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace content {

class LevelTutorial : public engine::Component {
 public:
  // Off: every level starts at once (a designer's run of one level file).
  static inline bool showHand = true;

  void OnEnable() override;
  void OnDisable() override;
  void HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e);
  void HandleLevelUnloaded(const OrvelGames::Systems::Levels::Events::LevelUnloadedEvent& e);

 private:
  engine::Routine Begin();
};

}  // namespace content
