// LevelLoop: plays levels one after another in a running engine. For each level it reloads
// the puzzle scene, spawns the level, opens the input gate, and once the level is won (a
// fill progress of exactly 1.0) stops touches on the board, waits a moment and goes on with
// the next level of its list; after the last one it returns to `loopIndex`. A level file
// that cannot be read is reported and skipped.
//
// It logs what a driver outside the game needs to aim at vehicles and see them move: the
// screen position (pixels from the bottom left) of every queue's front vehicle when a level
// is ready, each swipe and each stop.
#pragma once

#include "content/levels/LevelFile.hpp"

#include "game/core/events/InputEvents.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "game/core/events/VehicleEvents.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "engine/routine/Routine.hpp"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace content {

class LevelLoop : public engine::Component {
 public:
  std::vector<std::filesystem::path> levels;
  std::size_t startIndex = 0;
  std::size_t loopIndex = 0;    // where play goes on after the last level
  int firstLevelNumber = 1;     // shown on the first level, counting up with each win
  float nextLevelDelay = 1.5f;  // seconds between the win and the next level

  std::size_t currentIndex() const { return index; }
  int levelNumber() const { return number; }
  int levelsStarted() const { return started; }
  // True from the frame the current level's vehicles stand in their queues, until it is won.
  bool levelReady() const { return ready; }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  void HandleProgressChanged(const OrvelGames::Levels::Events::ProgressChangedEvent& e);
  void HandleVehicleReceivedInput(const OrvelGames::Input::Events::VehicleReceivedInputEvent& e);
  void HandleVehicleStoppedMoving(const OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent& e);
  void HandleFirstInput(const OrvelGames::Systems::Input::FirstInputEvent& e);

  // The index after `i`: the next one, or loopIndex after the last.
  std::size_t NextIndex(std::size_t i) const;

 private:
  engine::Routine Play();
  engine::Routine LoadLevel(const LevelFile& level);
  static void LogQueueFronts();

  std::size_t index = 0;
  int number = 1;
  int started = 0;
  bool ready = false;
  bool won = false;
  bool restart = false;
  engine::Scene puzzleScene;
};

}  // namespace content
