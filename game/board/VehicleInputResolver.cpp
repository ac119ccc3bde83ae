// Move resolution: forward or backward, the path to the board's edge, and the head's curve.
#include "game/board/VehicleInputResolver.hpp"

#include "game/board/Constants.hpp"
#include "game/board/VehicleInput.hpp"
#include "game/core/EventManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"

#include <string>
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
  isAnyVehicleMoving = false;
  // A vehicle destroyed while its input waited (the level went away) has nothing to move.
  while (!unprocessedInputs.empty()) {
    PendingInput next = std::move(unprocessedInputs.front());
    unprocessedInputs.pop_front();
    if (next.vehicle) {
      ProcessInputForGridLogic(next.input);
      return;
    }
  }
}

void VehicleInputResolver::HandleLevelLoaded(const LevelLoadedEvent&) {
  gridManager = engine::FindObjectOfType<Grid::GridManager>();
  grid = gridManager ? gridManager->Grid : nullptr;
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

  auto action = std::make_shared<Vehicle::VehicleAction>();
  action->ActionType = direction == Opposite(vehicle->HeadDirection) ? VehicleMovementType::Backward
                                                                     : VehicleMovementType::Forward;
  action->MoveDirection = direction;
  const Grid::Coordinates& head = *vehicle->HeadCoordinates;
  switch (direction) {
    case Direction::Right:
      action->Path = grid->GetBlocksToRight(head);
      break;
    case Direction::Left:
      action->Path = grid->GetBlocksToLeft(head);
      break;
    case Direction::Up:
      action->Path = grid->GetBlocksToUp(head);
      break;
    case Direction::Down:
      action->Path = grid->GetBlocksToDown(head);
      break;
  }
  action->Spline = CreateSplineFromInputForGridLogic(*blockVehicle, *action);
  vehicle->AddAction(std::move(action));
  isAnyVehicleMoving = true;
}

engine::Spline* VehicleInputResolver::CreateSplineFromInputForGridLogic(
    Vehicle::VehicleBase& vehicle, const Vehicle::VehicleAction& action) {
  auto& blockVehicle = static_cast<Vehicle::BlockVehicle&>(vehicle);
  engine::GameObject* holder = engine::GameObject::Create(std::string(Constants::INPUT_SPLINE_NAME));
  auto* spline = holder->AddComponent<engine::Spline>();

  std::vector<engine::Vector3> points;
  const Grid::BlockList& path = action.Path;
  if (action.ActionType == VehicleMovementType::Backward) {
    for (auto it = path.rbegin(); it != path.rend(); ++it) points.push_back((*it)->WorldPosition());
    const Grid::Coordinates& head = *vehicle.HeadCoordinates;
    points.push_back(grid->GetBlockPosition(head.X, head.Y));
  } else {
    const auto& blocks = blockVehicle.Blocks;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) points.push_back((*it)->position());
    if (points.size() >= 2) {
      const engine::Vector3 head = blocks[0]->position();
      const engine::Vector3 second = blocks[1]->position();
      points.insert(points.end() - 1, (second + head) * 0.5f);
      points.push_back((head + path.front()->WorldPosition()) * 0.5f);
    }
    for (const auto& cell : path) points.push_back(cell->WorldPosition());
  }
  spline->SetPoints(points, engine::SplineSpace::World);
  spline->SetInterpolation(engine::SplineInterpolation::BSpline);
  spline->Rebuild(true);
  return spline;
}

}  // namespace OrvelGames::Input
