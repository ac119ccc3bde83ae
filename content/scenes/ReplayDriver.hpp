// ReplayDriver: plays a replay on the level in the scene the way a player would: once the
// board has been calm for a moment, it drags a scripted finger from the named vehicle's
// place on the screen in the swipe's direction, through the same touch, pick-ray and swipe
// detection as a real finger. It watches the fill progress and notes a win (progress 1.0).
#pragma once

#include "content/levels/Replay.hpp"

#include "game/core/events/ProgressEvents.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/ScriptedInput.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace OrvelGames::Vehicle {
class VehicleBase;
}

namespace content {

class ReplayDriver : public engine::Component {
 public:
  Replay replay;
  float settleTime = 0.6f;      // seconds the board must be calm before the next swipe
  float swipeLength = 40.0f;    // scaled units
  float swipeDuration = 0.12f;  // seconds
  // Called once the board is calm after each swipe, with the swipe's index.
  std::function<void(std::size_t)> afterSwipe;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void HandleProgressChanged(const OrvelGames::Levels::Events::ProgressChangedEvent& e);

  bool finished() const { return isFinished; }
  bool won() const { return hasWon; }
  float progress() const { return lastProgress; }
  std::int64_t wonFrame() const { return frameOfWin; }
  std::size_t swipesMade() const { return next; }
  const std::string& error() const { return problem; }

  // The vehicle a swipe names: the one whose head is at (x, y); in the queue row, the front.
  static OrvelGames::Vehicle::VehicleBase* FindVehicle(int x, int y);
  // True while a vehicle moves, shakes or has a move waiting.
  static bool BoardBusy();

 private:
  void Swipe(const ReplaySwipe& swipe);

  engine::Ref<engine::ScriptedInput> fingers;
  std::size_t next = 0;
  double calm = 0.0;
  bool isFinished = false;
  bool hasWon = false;
  float lastProgress = 0.0f;
  std::int64_t frameOfWin = -1;
  std::string problem;
};

}  // namespace content
