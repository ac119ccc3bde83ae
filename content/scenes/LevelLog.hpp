// LevelLog: logs what a driver outside the game needs to aim at vehicles and follow play:
// when a level is ready for touches (framed, the loading window gone), its number and size and the screen position (pixels from the
// bottom left) of every queue's front vehicle; each swipe, each stop, the first input and
// each win with the screen position of the won window's next button once that window is
// up; and whether the loading window covers the screen when a level is unloaded. It sits in
// the game scene.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/TutorialEvents.hpp"
#include "game/core/events/VehicleEvents.hpp"

namespace content {

class LevelLog : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e);
  void HandleGameWon(const OrvelGames::Systems::GameStates::Events::GameWonEvent& e);
  void HandleLevelUnloaded(const OrvelGames::Systems::Levels::Events::LevelUnloadedEvent& e);
  void HandleVehicleReceivedInput(const OrvelGames::Input::Events::VehicleReceivedInputEvent& e);
  void HandleVehicleStoppedMoving(const OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent& e);
  void HandleFirstInput(const OrvelGames::Systems::Input::FirstInputEvent& e);

  static void LogQueueFronts();

 private:
  // The queues build their vehicles when they start; the rig frames the board at the end of
  // that frame.
  engine::Routine LogWhenFramed();
  engine::Routine LogNextButton();
  // The number the player sees: the highest level reached, when the level loaded.
  static int LevelNumber();

  int shownNumber = 1;
};

}  // namespace content
