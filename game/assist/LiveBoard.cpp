// Reading the scene's board, queues and vehicles into the model.
#include "game/assist/LiveBoard.hpp"

#include "game/board/GridManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Objects.hpp"

namespace OrvelGames::Assist {

std::optional<LiveBoard> LiveBoard::Read() {
  const auto* manager = engine::FindObjectOfType<Grid::GridManager>();
  if (manager == nullptr || manager->Grid == nullptr || manager->Grid->Width <= 0 || manager->Grid->Height <= 0) {
    return std::nullopt;
  }
  const Grid::Grid& grid = *manager->Grid;
  std::vector<Grid::BlockType> cells(static_cast<std::size_t>(grid.Width * grid.Height), Grid::BlockType::Road);
  for (const auto& block : grid.Blocks) {
    const auto& at = *block->Coordinates;
    if (at.X >= 0 && at.X < grid.Width && at.Y >= 0 && at.Y < grid.Height) {
      cells[static_cast<std::size_t>(at.X + at.Y * grid.Width)] = block->Type();
    }
  }
  std::vector<std::vector<int>> queues(static_cast<std::size_t>(grid.Width));
  for (auto* spawner : engine::FindObjectsOfType<Vehicle::VehicleSpawner>()) {
    if (spawner->Column < 0 || spawner->Column >= grid.Width) continue;
    for (Vehicle::VehicleBase* vehicle : spawner->SpawnedVehicles()) {
      if (vehicle == nullptr || vehicle->HeadCoordinates->Y >= 0) continue;
      const auto* block = dynamic_cast<const Vehicle::BlockVehicle*>(vehicle);
      queues[static_cast<std::size_t>(spawner->Column)].push_back(
          block != nullptr ? static_cast<int>(block->Blocks.size()) : vehicle->VehicleLength);
    }
  }
  LiveBoard board{Solver::BoardModel(grid.Width, grid.Height, std::move(cells), std::move(queues)), {}};
  board.state = board.model.Initial();
  for (auto* vehicle : engine::FindObjectsOfType<Vehicle::BlockVehicle>()) {
    const auto& head = *vehicle->HeadCoordinates;
    if (head.Y < 0) continue;
    board.state.vehicles.push_back({static_cast<std::int8_t>(head.X), static_cast<std::int8_t>(head.Y),
                                    vehicle->HeadDirection, static_cast<std::int8_t>(vehicle->Blocks.size())});
  }
  return board;
}

}  // namespace OrvelGames::Assist
