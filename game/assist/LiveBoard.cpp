// Reading the scene's board, queues and vehicles into the model.
#include "game/assist/LiveBoard.hpp"

#include "game/board/GridManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Objects.hpp"

namespace OrvelGames::Assist {

// Turns the scene into a puzzle model and its state. The other overload does the work on a board
// the caller owns, so its buffers can be reused between reads; when there is no usable grid it
// returns false before changing anything. It fills the cells, then the queues, builds the model
// from both and adds the vehicles on the board to the state.
std::optional<LiveBoard> LiveBoard::Read() {
  LiveBoard board;
  if (!Read(board)) return std::nullopt;
  return board;
}

bool LiveBoard::Read(LiveBoard& board) {
  const auto* manager = engine::FindObjectOfType<Grid::GridManager>();
  if (manager == nullptr || manager->Grid == nullptr || manager->Grid->Width <= 0 || manager->Grid->Height <= 0) {
    return false;
  }
  const Grid::Grid& grid = *manager->Grid;
  std::vector<Grid::BlockType>& cells = board.cells;
  // Cells that no block covers stay Road.
  cells.assign(static_cast<std::size_t>(grid.Width * grid.Height), Grid::BlockType::Road);
  for (const auto& block : grid.Blocks) {
    const auto& at = *block->Coordinates;
    if (at.X >= 0 && at.X < grid.Width && at.Y >= 0 && at.Y < grid.Height) {
      // Cells are stored row by row: at width 6, X 2 and Y 3 land at 2 + 3 * 6 = 20.
      cells[static_cast<std::size_t>(at.X + at.Y * grid.Width)] = block->Type();
    }
  }
  std::vector<std::vector<int>>& queues = board.queues;
  queues.resize(static_cast<std::size_t>(grid.Width));
  // Clearing each queue instead of replacing it keeps its storage for the next read.
  for (auto& queue : queues) queue.clear();
  engine::ForEachObjectOfType<Vehicle::VehicleSpawner>([&](Vehicle::VehicleSpawner& spawner) {
    if (spawner.Column < 0 || spawner.Column >= grid.Width) return;
    for (const auto& ref : spawner.SpawnedVehicleRefs()) {
      const Vehicle::VehicleBase* vehicle = ref.Get();
      // A negative head Y marks a vehicle still queued. The state below takes only the others, so
      // no vehicle is counted twice.
      if (vehicle == nullptr || vehicle->HeadCoordinates->Y >= 0) continue;
      const auto* block = dynamic_cast<const Vehicle::BlockVehicle*>(vehicle);
      queues[static_cast<std::size_t>(spawner.Column)].push_back(
          block != nullptr ? static_cast<int>(block->Blocks.size()) : vehicle->VehicleLength);
    }
  });
  board.model.Assign(grid.Width, grid.Height, cells, queues);
  board.model.Initial(board.state);
  // Room for every vehicle of the level, so later reads fit as vehicles leave their queues.
  std::size_t vehicles = 0;
  engine::ForEachObjectOfType<Vehicle::BlockVehicle>([&vehicles](Vehicle::BlockVehicle&) { ++vehicles; });
  board.state.vehicles.reserve(vehicles);
  engine::ForEachObjectOfType<Vehicle::BlockVehicle>([&board](Vehicle::BlockVehicle& vehicle) {
    const auto& head = *vehicle.HeadCoordinates;
    if (head.Y < 0) return;
    // The model stores these as 8-bit values, so coordinates and lengths must not exceed 127.
    board.state.vehicles.push_back({static_cast<std::int8_t>(head.X), static_cast<std::int8_t>(head.Y),
                                    vehicle.HeadDirection, static_cast<std::int8_t>(vehicle.Blocks.size())});
  });
  return true;
}

}  // namespace OrvelGames::Assist
