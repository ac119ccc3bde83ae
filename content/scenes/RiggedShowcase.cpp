// Rigged showcase: the lap of moves and the actions it hands the vehicle.
#include "content/scenes/RiggedShowcase.hpp"

#include "content/scenes/RiggedScene.hpp"

#include "game/vehicles/RiggedVehicleActions.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>
#include <array>

namespace content {
namespace {

using OrvelGames::Input::Direction;

// Up the first column, then laps: along the top, down the right edge, back two cells, along
// the board and up its left edge.
constexpr std::array<Direction, 6> LAP = {Direction::Up,   Direction::Right, Direction::Down,
                                          Direction::Up,   Direction::Left,  Direction::Up};
constexpr std::size_t BACKWARD_STEP = 3;  // the lap's entry that backs up instead
constexpr int BACKWARD_CELLS = 2;

}  // namespace

void RiggedShowcase::Start() { scenes::SpawnRiggedShowcase(*this); }

void RiggedShowcase::Update() {
  OrvelGames::Vehicle::RiggedVehicle* driven = vehicle.Get();
  if (driven == nullptr || driven->isExecuting()) {
    idleSince = -1.0;
    return;
  }
  // The head slides back over cells its own body covers, which report no entry: the slide's
  // end cell becomes the head's.
  if (slideEnd) {
    *driven->HeadCoordinates = *slideEnd;
    slideEnd.reset();
  }
  if (idleSince < 0.0) idleSince = engine::Time::time();
  if (engine::Time::time() - idleSince >= pause) NextMove();
}

void RiggedShowcase::NextMove() {
  OrvelGames::Vehicle::RiggedVehicle& driven = *vehicle.Get();
  const std::size_t at = step == 0 ? 0 : 1 + (step - 1) % (LAP.size() - 1);
  ++step;
  idleSince = -1.0;
  std::shared_ptr<OrvelGames::Vehicle::VehicleAction> action;
  if (at == BACKWARD_STEP) {
    const auto& grid = driven.levelGrid();
    if (grid == nullptr) return;
    const engine::Vector2 back = -OrvelGames::Input::DirectionVector(driven.HeadDirection);
    const int x = std::clamp(driven.HeadCoordinates->X + static_cast<int>(back.x) * BACKWARD_CELLS, 0, grid->Width - 1);
    const int y = std::clamp(driven.HeadCoordinates->Y + static_cast<int>(back.y) * BACKWARD_CELLS, 0, grid->Height - 1);
    action = OrvelGames::Vehicle::RiggedVehicleActions::Backward(driven, grid->GetBlockPosition(x, y));
    slideEnd = OrvelGames::Grid::Coordinates(x, y);
  } else {
    action = OrvelGames::Vehicle::RiggedVehicleActions::Forward(driven, LAP[at]);
  }
  if (action == nullptr) return;
  ++moves;
  driven.AddAction(std::move(action));
}

}  // namespace content
