// Rigged vehicle actions: the forward curve through the cells, the backward destination.
#include "game/vehicles/RiggedVehicleActions.hpp"

#include "game/vehicles/MoveCurves.hpp"

#include <vector>

namespace OrvelGames::Vehicle {

// Builds the two kinds of move that a rigged vehicle runs: forward as a curve taken from
// MoveCurves through the rear end, the head's cell and the path cells, backward as a bare
// destination for the root.
std::shared_ptr<VehicleAction> RiggedVehicleActions::Forward(const RiggedVehicle& vehicle, Input::Direction direction) {
  const std::shared_ptr<Grid::Grid>& grid = vehicle.levelGrid();
  if (grid == nullptr) return nullptr;
  auto action = std::make_shared<VehicleAction>();
  action->ActionType = VehicleMovementType::Forward;
  action->MoveDirection = direction;
  const Grid::Coordinates& head = *vehicle.HeadCoordinates;
  grid->GetBlocksTo(direction, head, action->Path);
  // Both null returns come before a curve is taken, so there is nothing to release on them.
  if (action->Path.empty()) return nullptr;
  std::vector<engine::Vector3> points{vehicle.EndPoint()};
  points.push_back(grid->GetBlock(head) != nullptr ? grid->GetBlockPosition(head.X, head.Y) : vehicle.TipPoint());
  for (const auto& cell : action->Path) points.push_back(cell->WorldPosition());
  const engine::Vector2 step = Input::DirectionVector(direction);
  // A last cell at x 4 and a swipe to the right put the final point at x 4.45.
  points.push_back(points.back() + engine::Vector3(step.x, 0.0f, step.y) * TIP_OVERSHOOT);
  engine::Spline* spline = &MoveCurves::Take(points.size());
  spline->SetPoints(points, engine::SplineSpace::World);
  spline->Rebuild(true);
  action->Spline = spline;
  return action;
}

std::shared_ptr<VehicleAction> RiggedVehicleActions::Backward(const RiggedVehicle& vehicle,
                                                               const engine::Vector3& destination) {
  // No spline is set, so completing this action releases no curve.
  auto action = std::make_shared<VehicleAction>();
  action->ActionType = VehicleMovementType::Backward;
  action->MoveDirection = Input::Opposite(vehicle.HeadDirection);
  action->DestinationPos = destination;
  return action;
}

}  // namespace OrvelGames::Vehicle
