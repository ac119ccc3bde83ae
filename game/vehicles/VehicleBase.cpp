// Vehicle base: move bookkeeping, head tracking, accepted swipes and the vehicle events.
#include "game/vehicles/VehicleBase.hpp"

#include "game/board/GridManager.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/vehicles/MoveCurves.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"

namespace OrvelGames::Vehicle {
namespace {

using Input::Direction;
using Systems::EventSystem::EventManager;

}  // namespace

// Keeps the state that vehicle kinds share and runs one action at a time. AddAction passes an
// action to ExecuteFirstAction, which stores it in LastAction and hands ExecuteAction a callback
// to OnActionCompleted; until that runs, further actions are dropped. Cell-entered events move the
// head's coordinates and count towards entering the board. Start looks up the grid, and without
// one no swipe is accepted. OnEnable and OnDisable pair the event registration.
void VehicleBase::Start() {
  if (auto* manager = engine::FindObjectOfType<Grid::GridManager>()) grid = manager->Grid;
  PrevCoordinates = HeadCoordinates->Clone();
}

void VehicleBase::OnEnable() {
  EventManager::RegisterHandler<&VehicleBase::HandleVehicleEnteredBlock>(this);
}

void VehicleBase::OnDisable() {
  EventManager::UnregisterHandler<&VehicleBase::HandleVehicleEnteredBlock>(this);
}

void VehicleBase::AddAction(std::shared_ptr<VehicleAction> action) {
  if (isExecutingAction) return;
  ExecuteFirstAction(std::move(action));
}

void VehicleBase::ExecuteFirstAction(std::shared_ptr<VehicleAction> vehicleAction) {
  LastAction = vehicleAction;
  // The callback holds a Ref rather than a bare pointer, so a vehicle destroyed during its move is
  // skipped.
  ExecuteAction(std::move(vehicleAction), [self = engine::Ref<VehicleBase>(this)] {
    if (VehicleBase* vehicle = self.Get()) vehicle->OnActionCompleted();
  });
}

void VehicleBase::ExecuteAction(std::shared_ptr<VehicleAction>, OnExecuteCompleteCallback) {
  PrevCoordinates = HeadCoordinates->Clone();
  isExecutingAction = true;
  if (!receivedFirstInput) {
    receivedFirstInput = true;
    EventExtensions::Send(Events::VehicleReceivedFirstInput::Create(this));
  }
}

void VehicleBase::OnActionCompleted() {
  if (LastAction != nullptr) {
    // The curve goes back to MoveCurves before LastAction is cleared, since the action is the way
    // to reach it.
    if (engine::Spline* spline = LastAction->Spline.Get()) MoveCurves::Release(*spline);
    LastAction = nullptr;
  }
  // Cleared before the event goes out, so a handler may already add the next action.
  isExecutingAction = false;
  EventExtensions::Send(Events::VehicleStoppedMovingEvent::Create(this, HeadCoordinates->Clone()));
}

void VehicleBase::OnCollidedWithObstacle(Obstacles::ObstacleBase* obstacle) {
  EventExtensions::Send(Events::VehicleCollidedWithObstacleEvent::Create(obstacle));
}

void VehicleBase::HandleVehicleEnteredBlock(const Events::VehicleEnteredBlockEvent& e) {
  if (e.Vehicle != this || e.BlockData == nullptr) return;
  // A repeated event for the current cell must not raise gridMoveCount.
  if (e.BlockData->Coordinates->Equals(*HeadCoordinates)) return;
  // The vehicle's own object takes the cell's values: nobody else holds it (events and
  // PrevCoordinates get clones), and a drive allocates nothing per cell.
  *HeadCoordinates = *e.BlockData->Coordinates;
  ++gridMoveCount;
  // A vehicle of length 3 enters on its third new cell. During a collision the count still rises,
  // so the event follows with the next new cell after it.
  if (gridMoveCount >= VehicleLength && !DidCompletelyEnterPlayground &&
      !JustCollidedWithObstacle) {
    EventExtensions::Send(Events::VehicleEnteredPlaygroundEvent::Create(this));
    DidCompletelyEnterPlayground = true;
  }
}

VehicleBase::BoardRecord VehicleBase::Record() const {
  // Coordinates are copied by value, so later moves do not alter the record.
  return {*HeadCoordinates, *PrevCoordinates, HeadDirection, DidCompletelyEnterPlayground,
          IsFirstInQueue, receivedFirstInput, gridMoveCount};
}

void VehicleBase::Restore(const BoardRecord& record) {
  *HeadCoordinates = record.head;
  PrevCoordinates = record.prev.Clone();
  HeadDirection = record.heading;
  DidCompletelyEnterPlayground = record.entered;
  IsFirstInQueue = record.firstInQueue;
  receivedFirstInput = record.receivedFirstInput;
  gridMoveCount = record.gridMoveCount;
}

bool VehicleBase::CanReceiveInputToDirection(Direction direction) const {
  if (grid == nullptr) return false;
  const Grid::Coordinates& head = *HeadCoordinates;
  if (head.Y < 0) return direction == Direction::Up;
  switch (direction) {
    case Direction::Right:
      // On a grid 6 wide, X 5 refuses Right and X 4 accepts it.
      return head.X < grid->Width - 1;
    case Direction::Left:
      return head.X > 0;
    case Direction::Up:
      return head.Y < grid->Height - 1;
    case Direction::Down:
      // Backing up needs the whole body on the board: its path ends at row 0.
      return head.Y >= 1 && IsWhollyInsidePlayground();
  }
  return false;
}

}  // namespace OrvelGames::Vehicle
