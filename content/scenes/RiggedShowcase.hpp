// RiggedShowcase: drives a rigged vehicle round its board for ever — forward moves that
// turn at the edges, and a backward slide of two cells once a lap — building each move as a
// rigged vehicle needs it, once the last one has completed.
#pragma once

#include "game/vehicles/RiggedVehicle.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <cstddef>
#include <optional>

namespace content {

class RiggedShowcase : public engine::Component {
 public:
  engine::Ref<OrvelGames::Vehicle::RiggedVehicle> vehicle;
  float pause = 0.4f;  // seconds between moves

  void Start() override;
  void Update() override;
  std::size_t movesMade() const { return moves; }

 private:
  void NextMove();

  std::size_t step = 0;
  std::size_t moves = 0;
  double idleSince = -1.0;
  std::optional<OrvelGames::Grid::Coordinates> slideEnd;  // of the backward slide under way
};

}  // namespace content
