// GridManager: the board of a level in the scene. It lays out one block object per cell
// (BuildGrid, while the level is made), relinks the cell records when it starts, and
// recomputes and broadcasts the fill progress whenever a vehicle stops: probing again only
// the cells that vehicle can have changed (FillTracker), and every cell when the stop has no
// vehicle (a board put back by undo) or on the manual recompute.
#pragma once

#include "game/board/FillTracker.hpp"
#include "game/board/Grid.hpp"
#include "game/core/events/VehicleEvents.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"

#include <cstdint>
#include <memory>

namespace OrvelGames::Grid {

class GridManager : public engine::Component {
 public:
  std::shared_ptr<OrvelGames::Grid::Grid> Grid = std::make_shared<OrvelGames::Grid::Grid>();
  // Template of a block object carrying a BlockController.
  const engine::Prefab* blockPrefab = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;

  void BuildGrid();
  void Editor_BuildGrid() { BuildGrid(); }
  void InitializeGrid();
  void HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent& e);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Sets the grid's progress from the tracker's count and sends it.
  void BroadcastProgress();

  FillTracker fill;
};

}  // namespace OrvelGames::Grid
