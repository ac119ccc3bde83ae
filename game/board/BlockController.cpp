// Cell component: kind by active child, occupancy from trigger contacts, head enter and exit
// events, and the overlap probe.
#include "game/board/BlockController.hpp"

#include "game/board/Constants.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/vehicles/VehicleHead.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"

namespace OrvelGames::Grid {
namespace {

// Colliders a probe is given room for up front: the cell's own, its kind's, and the vehicle
// parts around it.
constexpr std::size_t PROBE_ROOM = 128;

// Shared by every cell's probe (main thread only) and sized when the program starts, so
// the progress update allocates nothing, the first one included.
std::vector<engine::Collider*> overlaps = [] {
  std::vector<engine::Collider*> room;
  room.reserve(PROBE_ROOM);
  return room;
}();

using Vehicle::Events::VehicleEnteredBlockEvent;
using Vehicle::Events::VehicleExitedBlockEvent;

Vehicle::VehicleBase* HeadVehicle(const engine::Collider& collider) {
  const auto* head = collider.gameObject().GetComponent<Vehicle::VehicleHead>();
  return head == nullptr ? nullptr : head->Vehicle.Get();
}

}  // namespace

void BlockController::OnBlockTypeChanged(BlockType type) {
  DisableAllChildren();
  engine::Transform& self = transform();
  if (self.childCount() > 0) self.GetChild(0)->gameObject().SetActive(true);
  const int index = static_cast<int>(type);
  if (index < self.childCount()) self.GetChild(index)->gameObject().SetActive(true);
}

void BlockController::DisableAllChildren() {
  for (engine::Transform* child : transform().GetChildren()) child->gameObject().SetActive(false);
}

int BlockController::GetFirstActiveChildIndex() const {
  const engine::Transform& self = transform();
  for (int i = 1; i < self.childCount(); ++i) {
    if (self.GetChild(i)->gameObject().activeSelf()) return i;
  }
  return 0;
}

const engine::Collider* BlockController::FindVehiclePart() const {
  const engine::Vector3 center = transform().position() + engine::Vectors::up * PROBE_HEIGHT;
  engine::Physics::OverlapSphere(center, PROBE_RADIUS, engine::Physics::AllLayers, overlaps);
  for (const engine::Collider* collider : overlaps) {
    if (collider->CompareTag(Constants::VEHICLE_BONE_TAG) ||
        collider->CompareTag(Constants::VEHICLE_HEAD_TAG)) {
      return collider;
    }
  }
  return nullptr;
}

void BlockController::OnTriggerEnter(engine::Collider& other) {
  if (BlockData == nullptr) return;
  if (other.CompareTag(Constants::VEHICLE_BONE_TAG)) {
    BlockData->IsOccupied = true;
  } else if (other.CompareTag(Constants::VEHICLE_HEAD_TAG)) {
    if (BlockData->IsOccupied) return;
    EventExtensions::Send(VehicleEnteredBlockEvent::Create(HeadVehicle(other), BlockData.get()));
    BlockData->IsOccupied = true;
  }
}

void BlockController::OnTriggerExit(engine::Collider& other) {
  if (BlockData == nullptr) return;
  if (other.CompareTag(Constants::VEHICLE_BONE_TAG)) {
    BlockData->IsOccupied = false;
  } else if (other.CompareTag(Constants::VEHICLE_HEAD_TAG)) {
    BlockData->IsOccupied = false;
    EventExtensions::Send(VehicleExitedBlockEvent::Create(HeadVehicle(other), BlockData.get()));
  }
}

}  // namespace OrvelGames::Grid
