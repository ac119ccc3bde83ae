// VehicleInputResolver: turns each swipe on a vehicle into one move. One vehicle moves at a
// time; swipes that arrive meanwhile wait in arrival order and are resolved one per stop.
// It refuses a vehicle that is not first in its queue or cannot take the direction, and
// otherwise builds the move's cell path and its "InputSpline" curve.
#pragma once

#include "game/board/Grid.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/vehicles/VehicleAction.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/spline/Spline.hpp"

#include <deque>
#include <memory>
#include <vector>

namespace OrvelGames::Vehicle {
class VehicleBase;
}

namespace OrvelGames::Input {

class VehicleInputResolver : public engine::Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void HandleVehicleInputReceived(const Events::VehicleReceivedInputEvent& e);
  void HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent& e);
  void HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent& e);
  void HandleFingerTappedUp(const Events::FingerTappedUpEvent& e);

  bool IsAnyVehicleMoving() const { return isAnyVehicleMoving; }
  std::size_t UnprocessedInputCount() const { return unprocessedInputs.size(); }

 private:
  // A waiting input and a handle that tells whether its vehicle still exists.
  struct PendingInput {
    Events::VehicleReceivedInputEvent input;
    engine::Ref<Vehicle::VehicleBase> vehicle;
  };

  void ProcessInputForGridLogic(const Events::VehicleReceivedInputEvent& vehicleReceivedInputEvent);
  engine::Spline* CreateSplineFromInputForGridLogic(Vehicle::VehicleBase& vehicle,
                                                    const Vehicle::VehicleAction& action);

  // An action for the next move: one its last vehicle is done with, or a new one.
  std::shared_ptr<Vehicle::VehicleAction> FreeAction();
  // Control points of the longest curve of a body of that many blocks on the board.
  std::size_t LongestCurve(std::size_t bodyLength) const;

  engine::Ref<Grid::GridManager> gridManager;
  std::shared_ptr<Grid::Grid> grid;
  std::deque<PendingInput> unprocessedInputs;
  bool isAnyVehicleMoving = false;
  // Storage kept from move to move, so resolving a swipe allocates nothing once warm.
  std::vector<std::shared_ptr<Vehicle::VehicleAction>> actions;
  std::vector<engine::Vector3> splinePoints;
};

}  // namespace OrvelGames::Input
