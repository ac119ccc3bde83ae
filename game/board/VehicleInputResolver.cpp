// Move resolution: forward or backward, the path to the board's edge, and the head's curve.
#include "game/board/VehicleInputResolver.hpp"

#include "game/board/Constants.hpp"
#include "game/board/VehicleInput.hpp"
#include "game/core/EventManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/MoveCurves.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"

#include <algorithm>
#include <vector>

namespace OrvelGames::Input {
namespace {

using Events::FingerTappedUpEvent;
using Events::VehicleReceivedInputEvent;
using Systems::EventSystem::EventManager;
using Systems::Levels::Events::LevelLoadedEvent;
using Vehicle::VehicleMovementType;
using Vehicle::Events::VehicleStoppedMovingEvent;

}  // namespace

// Resolves swipes into moves, one at a time, with isAnyVehicleMoving as the lock. A swipe is
// either queued or checked at once; an accepted one gets an action holding its cell path and
// curve, which is handed to the vehicle. The vehicle's stop event releases the lock and takes the
// next waiting swipe. Actions and point storage are reused between moves.
void VehicleInputResolver::Start() { unprocessedInputs.clear(); }

void VehicleInputResolver::OnEnable() {
  EventManager::RegisterHandler<&VehicleInputResolver::HandleVehicleInputReceived>(this);
  EventManager::RegisterHandler<&VehicleInputResolver::HandleLevelLoaded>(this);
  EventManager::RegisterHandler<&VehicleInputResolver::HandleVehicleStoppedMoving>(this);
  EventManager::RegisterHandler<&VehicleInputResolver::HandleFingerTappedUp>(this);
}

void VehicleInputResolver::OnDisable() {
  EventManager::UnregisterHandler<&VehicleInputResolver::HandleVehicleInputReceived>(this);
  EventManager::UnregisterHandler<&VehicleInputResolver::HandleLevelLoaded>(this);
  EventManager::UnregisterHandler<&VehicleInputResolver::HandleVehicleStoppedMoving>(this);
  EventManager::UnregisterHandler<&VehicleInputResolver::HandleFingerTappedUp>(this);
}

void VehicleInputResolver::HandleVehicleInputReceived(const VehicleReceivedInputEvent& e) {
  if (isAnyVehicleMoving) {
    unprocessedInputs.push_back({e, engine::Ref<Vehicle::VehicleBase>(e.Vehicle)});
    return;
  }
  ProcessInputForGridLogic(e);
}

void VehicleInputResolver::HandleVehicleStoppedMoving(const VehicleStoppedMovingEvent&) {
  // Released before the next input is taken, because resolving that input may set the flag again
  // for its own move.
  isAnyVehicleMoving = false;
  // A vehicle destroyed while its input waited (the level went away) has nothing to move.
  while (!unprocessedInputs.empty()) {
    PendingInput next = std::move(unprocessedInputs.front());
    // Removed from the queue before it is resolved: a refusal can raise a stop event that comes
    // back into this method and takes the next front entry.
    unprocessedInputs.pop_front();
    if (next.vehicle) {
      ProcessInputForGridLogic(next.input);
      // One input per stop is enough, since either a move starts or the refusal brings its own
      // stop.
      return;
    }
  }
}

void VehicleInputResolver::HandleLevelLoaded(const LevelLoadedEvent&) {
  gridManager = engine::FindObjectOfType<Grid::GridManager>();
  // The shared pointer keeps this board alive for the resolver; without a manager it is null and
  // swipes are refused.
  grid = gridManager ? gridManager->Grid : nullptr;
  if (grid == nullptr) return;
  // What the level's first move needs, made while the level loads.
  const std::size_t longest = LongestCurve(0);
  // The action stays in the actions list with its storage reserved, so the first move finds it
  // there. A board of 6 by 8 reserves 8 cells.
  FreeAction()->Path.reserve(static_cast<std::size_t>(std::max(grid->Width, grid->Height)));
  splinePoints.reserve(longest);
  Vehicle::MoveCurves::Prepare(longest);
}

std::size_t VehicleInputResolver::LongestCurve(std::size_t bodyLength) const {
  // A whole body, two midpoints and a row or column; bodies up to MOST_BLOCKS are sized for.
  constexpr std::size_t MOST_BLOCKS = 4;
  // A board of 6 by 8 and a body of 2 give max(6, 9) + max(2, 4) + 2 = 15 points; a body of 5
  // gives 16.
  return static_cast<std::size_t>(std::max(grid->Width, grid->Height + 1)) + std::max(bodyLength, MOST_BLOCKS) + 2;
}

void VehicleInputResolver::HandleFingerTappedUp(const FingerTappedUpEvent&) {}

void VehicleInputResolver::ProcessInputForGridLogic(const VehicleReceivedInputEvent& e) {
  Vehicle::VehicleBase* vehicle = e.Vehicle;
  if (vehicle == nullptr || e.Input == nullptr) return;
  const Direction direction = e.Input->Direction;
  if (!vehicle->IsFirstInQueue) {
    vehicle->OnActionCompleted();
    return;
  }
  if (!vehicle->CanReceiveInputToDirection(direction)) {
    engine::Log::Info("Cant receive input to direction: {}", DirectionName(direction));
    vehicle->OnActionCompleted();
    return;
  }
  // Without a loaded board or for a vehicle this resolver builds no curve for, there is no
  // move to make; the stop event still lets the queue drain.
  auto* blockVehicle = dynamic_cast<Vehicle::BlockVehicle*>(vehicle);
  if (grid == nullptr || blockVehicle == nullptr) {
    vehicle->OnActionCompleted();
    return;
  }

  std::shared_ptr<Vehicle::VehicleAction> action = FreeAction();
  // Only the direction opposite to the head is backward: with the head to the right, a left swipe
  // reverses the vehicle. Whatever else passed the check above counts as forward.
  action->ActionType = direction == Opposite(vehicle->HeadDirection) ? VehicleMovementType::Backward
                                                                     : VehicleMovementType::Forward;
  action->MoveDirection = direction;
  action->Path.reserve(static_cast<std::size_t>(std::max(grid->Width, grid->Height)));
  grid->GetBlocksTo(direction, *vehicle->HeadCoordinates, action->Path);
  action->Spline = CreateSplineFromInputForGridLogic(*blockVehicle, *action);
  vehicle->AddAction(std::move(action));
  // Reached only when a move was handed over; refusals return earlier and leave the flag false.
  isAnyVehicleMoving = true;
}

std::shared_ptr<Vehicle::VehicleAction> VehicleInputResolver::FreeAction() {
  // An action that only this list still holds is done with: its vehicle forgot it.
  for (const auto& action : actions) {
    // The loop takes each action by reference for this test: a copied pointer would raise the
    // count to 2 and no action would ever be reused.
    if (action.use_count() != 1) continue;
    // Every field goes back to its starting value, so nothing of the last move leaks into the
    // next.
    action->ActionType = VehicleMovementType::Forward;
    action->DestinationPos = engine::Vector3(0.0f);
    action->Spline = nullptr;
    action->MoveDirection = Direction::Right;
    action->Path.clear();
    return action;
  }
  return actions.emplace_back(std::make_shared<Vehicle::VehicleAction>());
}

engine::Spline* VehicleInputResolver::CreateSplineFromInputForGridLogic(
    Vehicle::VehicleBase& vehicle, const Vehicle::VehicleAction& action) {
  // The cast is unchecked and relies on the caller having confirmed that the vehicle is a
  // BlockVehicle.
  auto& blockVehicle = static_cast<Vehicle::BlockVehicle&>(vehicle);
  const std::size_t longest = LongestCurve(blockVehicle.Blocks.size());
  // The action only keeps a pointer to this curve, and this class never frees it.
  engine::Spline* spline = &Vehicle::MoveCurves::Take(longest);

  std::vector<engine::Vector3>& points = splinePoints;
  points.clear();
  points.reserve(longest);
  const Grid::BlockList& path = action.Path;
  if (action.ActionType == VehicleMovementType::Backward) {
    // The path is walked from its far end, so a path of cells a, b, c gives the points c, b, a and
    // then the head's cell.
    for (auto it = path.rbegin(); it != path.rend(); ++it) points.push_back((*it)->WorldPosition());
    const Grid::Coordinates& head = *vehicle.HeadCoordinates;
    points.push_back(grid->GetBlockPosition(head.X, head.Y));
  } else {
    const auto& blocks = blockVehicle.Blocks;
    // Blocks are stored head first, so walking them in reverse runs from the tail to the head and
    // on into the path.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) points.push_back((*it)->position());
    // Adds a midpoint on each side of the head. With the head at x 2, the second block at 1 and a
    // path of 3 and 4, the points become 1, 1.5, 2, 2.5, 3, 4. A single block has no second one to
    // average with and gets neither.
    if (points.size() >= 2) {
      const engine::Vector3 head = blocks[0]->position();
      const engine::Vector3 second = blocks[1]->position();
      // Inserted before the last point, which is the head, to keep the points in travel order.
      points.insert(points.end() - 1, (second + head) * 0.5f);
      points.push_back((head + path.front()->WorldPosition()) * 0.5f);
    }
    for (const auto& cell : path) points.push_back(cell->WorldPosition());
  }
  spline->SetPoints(points, engine::SplineSpace::World);
  // A B-spline is drawn towards its inner control points without having to pass through them, so
  // the extra midpoints hold the curve closer to the head's position.
  spline->SetInterpolation(engine::SplineInterpolation::BSpline);
  // Comes last, so that it takes in both the new points and the interpolation.
  spline->Rebuild(true);
  return spline;
}

}  // namespace OrvelGames::Input
