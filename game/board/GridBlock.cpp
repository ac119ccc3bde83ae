// Cell record: kind through the block object's children, world position, availability.
#include "game/board/GridBlock.hpp"

#include "game/board/BlockController.hpp"

#include "engine/core/Transform.hpp"

namespace OrvelGames::Grid {

// The parameter types are fully qualified because the members Coordinates and BlockController hide
// the type names inside the class.
GridBlock::GridBlock(OrvelGames::Grid::BlockController* blockController,
                     std::shared_ptr<OrvelGames::Grid::Coordinates> c)
    : Coordinates(std::move(c)), BlockController(blockController) {}

// The kind is not stored but read from the active child each time. No active child from index 1 on
// gives 0, which is Road.
BlockType GridBlock::Type() const {
  const auto* block = BlockController.Get();
  return block == nullptr ? BlockType::Road
                          : static_cast<BlockType>(block->GetFirstActiveChildIndex());
}

void GridBlock::SetType(BlockType value) {
  if (auto* block = BlockController.Get()) block->OnBlockTypeChanged(value);
}

engine::Vector3 GridBlock::WorldPosition() const {
  return BlockController->transform().position();
}

// Only a big obstacle blocks by kind; barricades count as available here.
bool GridBlock::IsAvailableForMoving() const {
  return Type() != BlockType::BigObstacle && !IsOccupied;
}

}  // namespace OrvelGames::Grid
