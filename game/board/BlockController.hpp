// BlockController: the component on each cell's block object. It shows the cell's kind by
// which child is active, keeps the cell's occupied flag from trigger contacts with vehicle
// parts, reports a vehicle head entering or leaving, and probes the cell on demand.
#pragma once

#include "game/board/BlockType.hpp"
#include "game/board/GridBlock.hpp"

#include "engine/core/Component.hpp"

#include <memory>

namespace OrvelGames::Grid {

class BlockController : public engine::Component {
 public:
  // The probe: a sphere this far above the block, of this radius (world units).
  static constexpr float PROBE_HEIGHT = 0.5f;
  static constexpr float PROBE_RADIUS = 0.5f;

  std::shared_ptr<GridBlock> BlockData;

  void SetBlockData(std::shared_ptr<GridBlock> blockData) { BlockData = std::move(blockData); }
  void OnBlockTypeChanged(BlockType type);
  void DisableAllChildren();
  // The first active child from index 1 on; 0 when none of them is active.
  int GetFirstActiveChildIndex() const;
  // True when a vehicle part overlaps the probe sphere now.
  bool CheckIsOccupied() const { return FindVehiclePart() != nullptr; }
  // The first vehicle part (head or bone collider, by instance id) overlapping the probe
  // sphere now; null when there is none.
  const engine::Collider* FindVehiclePart() const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace OrvelGames::Grid
