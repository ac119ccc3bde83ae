// Filled cells counted once, then re-probed only around the vehicle that stopped.
#include "game/board/FillTracker.hpp"

#include "game/board/BlockController.hpp"
#include "game/board/Constants.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"

#include <algorithm>
#include <cmath>

namespace OrvelGames::Grid {
namespace {

// Slack around a part's bounds when looking for the probes it may reach (world units).
constexpr float REACH_MARGIN = 0.01f;
// How far a cell may sit from its place in the board's layout (board units).
constexpr float LAYOUT_TOLERANCE = 1e-3f;

bool IsVehiclePart(const engine::Collider& collider) {
  return collider.CompareTag(Constants::VEHICLE_HEAD_TAG) || collider.CompareTag(Constants::VEHICLE_BONE_TAG);
}

// The vehicle part colliders of `object` and everything below it, disabled ones too: a part
// switched off since the last count may have filled a cell.
void CollectParts(const engine::GameObject& object, std::vector<const engine::Collider*>& parts) {
  object.ForEachComponent<engine::Collider>([&parts](engine::Collider& collider) {
    if (IsVehiclePart(collider)) parts.push_back(&collider);
  });
  for (const engine::Transform* child : object.transform().GetChildren()) CollectParts(child->gameObject(), parts);
}

}  // namespace

bool FillTracker::Tracks(const Grid& grid) const {
  return scanned == &grid && scannedCount == grid.Blocks.size() && board != nullptr;
}

// Finds every cell by its coordinates, provided the cells lie where the board's layout puts
// them: cell (x, y) at local (x, 0, y) of one common parent.
bool FillTracker::IndexCells(const Grid& grid) {
  board = nullptr;
  if (grid.Width <= 0 || grid.Height <= 0 || grid.Blocks.empty()) return false;
  cellAt.assign(static_cast<std::size_t>(grid.Width) * static_cast<std::size_t>(grid.Height), -1);
  const engine::Transform* parent = nullptr;
  for (std::size_t i = 0; i < grid.Blocks.size(); ++i) {
    const GridBlock& block = *grid.Blocks[i];
    const auto* controller = block.BlockController.Get();
    const std::int32_t x = block.Coordinates->X;
    const std::int32_t y = block.Coordinates->Y;
    if (controller == nullptr || x < 0 || y < 0 || x >= grid.Width || y >= grid.Height) return false;
    const engine::Transform& t = controller->transform();
    if (i == 0) parent = t.parent();
    const engine::Vector3 expected(static_cast<float>(x), 0.0f, static_cast<float>(y));
    if (parent == nullptr || t.parent() != parent || glm::any(glm::greaterThan(glm::abs(t.localPosition() - expected), engine::Vector3(LAYOUT_TOLERANCE)))) {
      return false;
    }
    std::int32_t& slot = cellAt[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.Width) + static_cast<std::size_t>(x)];
    if (slot >= 0) return false;  // two cells at one place
    slot = static_cast<std::int32_t>(i);
  }
  board = parent;
  return true;
}

void FillTracker::Reserve(const Grid& grid) {
  constexpr std::size_t PARTS_ROOM = 64;  // vehicle part colliders of one vehicle
  cells.reserve(grid.Blocks.size());
  cellAt.reserve(static_cast<std::size_t>(std::max(grid.Width, 0)) * static_cast<std::size_t>(std::max(grid.Height, 0)));
  parts.reserve(PARTS_ROOM);
}

void FillTracker::Rescan(const Grid& grid) {
  // The probes read the physics world: bring it to the poses of this moment.
  engine::Physics::SyncTransforms();
  cells.assign(grid.Blocks.size(), Cell{});
  filledCount = 0;
  for (std::size_t i = 0; i < grid.Blocks.size(); ++i) {
    if (grid.Blocks[i]->Type() == BlockType::BigObstacle) {
      cells[i].obstacle = true;
      ++filledCount;
    } else {
      Probe(grid, i);
    }
  }
  scanned = &grid;
  scannedCount = grid.Blocks.size();
  IndexCells(grid);
}

void FillTracker::Refresh(const Grid& grid, const engine::GameObject& vehicle) {
  if (!Tracks(grid)) {
    Rescan(grid);
    return;
  }
  parts.clear();
  CollectParts(vehicle, parts);
  for (const engine::Collider* part : parts) engine::Physics::SyncTransform(*part);
  // The cells they filled: a part that left a cell shows here; one that stays is found again.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::uint64_t filler = cells[i].filler;
    if (filler == 0) continue;
    const bool own = std::any_of(parts.begin(), parts.end(), [filler](const engine::Collider* part) {
      return part->GetInstanceID() == filler;
    });
    if (own) Probe(grid, i);
  }
  for (const engine::Collider* part : parts) ProbeAround(grid, *part);
}

// The cells whose probe sphere the part's bounds can reach.
void FillTracker::ProbeAround(const Grid& grid, const engine::Collider& part) {
  const engine::Bounds bounds = part.bounds();
  const engine::Vector3 reach(BlockController::PROBE_RADIUS + REACH_MARGIN);
  const engine::Vector3 lo = bounds.min() - reach;
  const engine::Vector3 hi = bounds.max() + reach;
  engine::Vector3 localLo(INFINITY);
  engine::Vector3 localHi(-INFINITY);
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 world((corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y, (corner & 4) != 0 ? hi.z : lo.z);
    const engine::Vector3 local = board->InverseTransformPoint(world);
    localLo = glm::min(localLo, local);
    localHi = glm::max(localHi, local);
  }
  const auto x0 = std::max(0, static_cast<std::int32_t>(std::ceil(localLo.x)));
  const auto x1 = std::min(grid.Width - 1, static_cast<std::int32_t>(std::floor(localHi.x)));
  const auto y0 = std::max(0, static_cast<std::int32_t>(std::ceil(localLo.z)));
  const auto y1 = std::min(grid.Height - 1, static_cast<std::int32_t>(std::floor(localHi.z)));
  for (std::int32_t y = y0; y <= y1; ++y) {
    for (std::int32_t x = x0; x <= x1; ++x) {
      const std::int32_t index = cellAt[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.Width) + static_cast<std::size_t>(x)];
      if (index >= 0) Probe(grid, static_cast<std::size_t>(index));
    }
  }
}

// A big obstacle fills its cell whatever is over it.
void FillTracker::Probe(const Grid& grid, std::size_t index) {
  Cell& cell = cells[index];
  if (cell.obstacle) return;
  const bool was = cell.filler != 0;
  const auto* controller = grid.Blocks[index]->BlockController.Get();
  const engine::Collider* part = controller != nullptr ? controller->FindVehiclePart() : nullptr;
  cell.filler = part != nullptr ? part->GetInstanceID() : 0;
  filledCount += static_cast<std::int32_t>(cell.filler != 0) - static_cast<std::int32_t>(was);
}

}  // namespace OrvelGames::Grid
