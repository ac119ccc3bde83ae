// VehicleBase: what every vehicle kind shares: the head's cell and heading, one move at a
// time, completing a move, following the head from cell to cell, which swipes it accepts,
// and the vehicle events. How the body travels is the concrete kind's job.
#pragma once

#include "game/board/Coordinates.hpp"
#include "game/board/Direction.hpp"
#include "game/board/Grid.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/vehicles/VehicleAction.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace OrvelGames::Obstacles {
class ObstacleBase;
}

namespace OrvelGames::Vehicle {

class VehicleBase : public engine::Component {
 public:
  using OnExecuteCompleteCallback = std::function<void()>;

  std::int32_t VehicleLength = 1;
  // Units are the concrete kind's (a block vehicle reads spline fractions per second).
  float ForwardMoveSpeed = 0.0f;
  float BackwardMoveSpeed = 0.0f;
  // The head's cell; row -1 is the queue below the grid. Never shared: holders get clones.
  std::shared_ptr<Grid::Coordinates> HeadCoordinates = std::make_shared<Grid::Coordinates>();
  // The head's cell when the vehicle started and when its last move began.
  std::shared_ptr<Grid::Coordinates> PrevCoordinates = std::make_shared<Grid::Coordinates>();
  Input::Direction HeadDirection = Input::Direction::Up;
  std::shared_ptr<VehicleAction> LastAction;
  // Where the head is along the current move's spline (the spline's percent).
  double Progress = 0.0;
  bool DidCompletelyEnterPlayground = false;
  bool IsFirstInQueue = false;
  // Set while a collision is handled or, after being hit, while shaking.
  bool JustCollidedWithObstacle = false;
  engine::Ref<engine::Transform> clickCollider;

  // Starts the action when idle; dropped while a move runs.
  void AddAction(std::shared_ptr<VehicleAction> action);
  bool CanReceiveInputToDirection(Input::Direction direction) const;
  bool IsInsidePlayground() const { return HeadCoordinates->Y >= 0; }
  // The vehicle has entered the grid and no part of it is left below the bottom row. The
  // entered-playground flag counts the cells the head entered, which a turn that rewinds
  // back into the queue column does not undo; this also looks at where the body is.
  virtual bool IsWhollyInsidePlayground() const { return DidCompletelyEnterPlayground; }
  bool isExecuting() const { return isExecutingAction; }
  const std::shared_ptr<Grid::Grid>& levelGrid() const { return grid; }

  virtual void ResetPositionToLastGrid() {}
  virtual void ExecuteAction(std::shared_ptr<VehicleAction> vehicleAction,
                             OnExecuteCompleteCallback callback);
  void Start() override;
  void Update() override {}
  virtual void ExecuteFirstAction(std::shared_ptr<VehicleAction> vehicleAction);
  virtual void OnActionCompleted();
  virtual void SetProgress(double newProgress) { Progress = newProgress; }
  virtual void OnCollidedWithObstacle(Obstacles::ObstacleBase* obstacle);
  virtual void OnCollidedWithAnotherVehicle(VehicleBase*) {}

  void HandleVehicleEnteredBlock(const Events::VehicleEnteredBlockEvent& e);

  // What a return to an earlier board puts back: the head's cells, heading and the flags
  // of entering the board and leaving the queue.
  struct BoardRecord {
    Grid::Coordinates head;
    Grid::Coordinates prev;
    Input::Direction heading = Input::Direction::Up;
    bool entered = false;
    bool firstInQueue = false;
    bool receivedFirstInput = false;
    std::int32_t gridMoveCount = 0;
  };
  BoardRecord Record() const;
  void Restore(const BoardRecord& record);
  bool ReceivedFirstInput() const { return receivedFirstInput; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool isExecutingAction = false;
  std::shared_ptr<Grid::Grid> grid;
  std::int32_t gridMoveCount = 0;
  bool receivedFirstInput = false;
};

}  // namespace OrvelGames::Vehicle
