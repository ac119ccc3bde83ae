// Board layout, relinking of the cell records, and progress broadcasts.
#include "game/board/GridManager.hpp"

#include "game/board/BlockController.hpp"
#include "game/board/Constants.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/input/Keyboard.hpp"

#include <fmt/format.h>

namespace OrvelGames::Grid {
namespace {

using Systems::EventSystem::EventManager;
using Vehicle::Events::VehicleStoppedMovingEvent;

}  // namespace

// Builds the board as a grid of block objects and gives each block's controller the record of its
// cell. InitializeGrid later gathers those records back from the controllers, so the grid and the
// blocks share them, and resets the fill tracker on that list. Each vehicle stop or recompute key
// press then updates the tracker before BroadcastProgress turns its count into a fraction.
void GridManager::BuildGrid() {
  engine::Transform& self = transform();
  // The blocks of an earlier build go at once, so a rebuild does not leave two boards under one
  // name.
  if (engine::Transform* old = self.Find(Constants::BLOCKS_PARENT_NAME)) {
    engine::DestroyImmediate(&old->gameObject());
  }
  // Centres the cells on the parent's origin: with a width of 4 the shift is -1.5, so columns 0 to
  // 3 land at -1.5 to 1.5.
  self.SetLocalPosition({-static_cast<float>(width) * 0.5f + 0.5f, 0.0f,
                         -static_cast<float>(height) * 0.5f + 0.5f});
  engine::GameObject* parent =
      engine::GameObject::Create(std::string(Constants::BLOCKS_PARENT_NAME), &self);
  parent->transform().SetLocalPosition(engine::Vectors::zero);

  BlockList blocks;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      engine::GameObject* block = engine::Instantiate(*blockPrefab, &parent->transform(), false);
      block->transform().SetLocalPosition({static_cast<float>(x), 0.0f, static_cast<float>(y)});
      // Names count from 1 while the coordinates count from 0: cell (0, 0) is named with 1 and 1.
      block->SetName(fmt::format(fmt::runtime(Constants::SPAWNED_BLOCK_FORMAT), x + 1, y + 1));
      auto* controller = block->GetComponent<BlockController>();
      auto record = std::make_shared<GridBlock>(controller, std::make_shared<Coordinates>(x, y));
      controller->SetBlockData(record);
      blocks.push_back(std::move(record));
    }
  }
  Grid = std::make_shared<OrvelGames::Grid::Grid>(std::move(blocks), width, height);
}

void GridManager::InitializeGrid() {
  BlockList blocks;
  for (BlockController* controller : GetComponentsInChildren<BlockController>()) {
    blocks.push_back(controller->BlockData);
  }
  // Only the list is replaced; the Grid object stays, so holders of the shared pointer, such as
  // VehicleInputResolver, see the relinked cells.
  Grid->Blocks = std::move(blocks);
  Grid->IndexBlocks();
  fill = FillTracker{};
  fill.Reserve(*Grid);
}

void GridManager::Start() { InitializeGrid(); }

void GridManager::OnEnable() {
  EventManager::RegisterHandler<&GridManager::HandleVehicleStoppedMoving>(this);
}

void GridManager::OnDisable() {
  EventManager::UnregisterHandler<&GridManager::HandleVehicleStoppedMoving>(this);
}

void GridManager::Update() {
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::C)) {
    fill.Rescan(*Grid);
    BroadcastProgress();
  }
}

void GridManager::HandleVehicleStoppedMoving(const VehicleStoppedMovingEvent& e) {
  if (e.Vehicle != nullptr) {
    fill.Refresh(*Grid, e.Vehicle->gameObject());
  } else {
    fill.Rescan(*Grid);
  }
  BroadcastProgress();
}

// The same division as Grid::UpdateProgress, on the tracker's count.
void GridManager::BroadcastProgress() {
  // The casts keep the fraction: 6 filled cells of 24 give 0.25.
  Grid->FillProgress = static_cast<float>(fill.FilledCount()) / static_cast<float>(Grid->Blocks.size());
  EventExtensions::Send(Levels::Events::ProgressChangedEvent::Create(Grid->FillProgress));
}

}  // namespace OrvelGames::Grid
