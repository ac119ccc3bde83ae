// Vehicle queue: building the line, releasing the front vehicle, sliding the rest forward.
#include "game/vehicles/VehicleSpawner.hpp"

#include "game/board/Constants.hpp"
#include "game/core/EventManager.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace OrvelGames::Vehicle {
namespace {

using Systems::EventSystem::EventManager;

constexpr float QUEUE_SLIDE_TIME = 0.5f;  // seconds

// Number of blocks of a queued vehicle (its length in cells).
int BlockCount(const VehicleBase& vehicle) {
  const auto* block = dynamic_cast<const BlockVehicle*>(&vehicle);
  return block == nullptr ? vehicle.VehicleLength : static_cast<int>(block->Blocks.size());
}

}  // namespace

// The queue is built on waking, not at the start a frame later: the frame in which the level
// appears already shows its vehicles.
void VehicleSpawner::Awake() { BuildQueue(); }

void VehicleSpawner::Start() {
  lastSpawnedIndex = -1;
  barrier = GetComponentInChildren<EntranceBarrier>();
}

void VehicleSpawner::OnEnable() {
  EventManager::RegisterHandler<&VehicleSpawner::HandleVehicleReceivedFirstInput>(this);
  EventManager::RegisterHandler<&VehicleSpawner::HandleVehicleStoppedMoving>(this);
  EventManager::RegisterHandler<&VehicleSpawner::HandleVehicleEnteredPlayground>(this);
  EventManager::RegisterHandler<&VehicleSpawner::HandleVehicleEnteredBlock>(this);
}

void VehicleSpawner::OnDisable() {
  EventManager::UnregisterHandler<&VehicleSpawner::HandleVehicleReceivedFirstInput>(this);
  EventManager::UnregisterHandler<&VehicleSpawner::HandleVehicleStoppedMoving>(this);
  EventManager::UnregisterHandler<&VehicleSpawner::HandleVehicleEnteredPlayground>(this);
  EventManager::UnregisterHandler<&VehicleSpawner::HandleVehicleEnteredBlock>(this);
}

void VehicleSpawner::BuildQueue() {
  engine::GameObject* parent = engine::GameObject::Create(
      std::string(Constants::QUEUED_VEHICLES_PARENT_NAME), &transform());
  parent->transform().SetLocalPosition(engine::Vectors::zero);
  queuedVehiclesParent = &parent->transform();
  spawnedVehicles.clear();
  if (spawnData == nullptr) return;

  int offset = 0;
  for (const engine::Prefab* prefab : spawnData->vehiclePrefabs) {
    VehicleBase* vehicle = nullptr;
    {
      // The vehicle wakes, and its colliders enter the physics, once it stands at its place
      // in the line: built at the queue's front, every vehicle would overlap all the others.
      engine::Engine::BuildScope placed;
      engine::GameObject* object = engine::Instantiate(*prefab, &parent->transform(), false);
      vehicle = object->GetComponent<VehicleBase>();
      if (vehicle == nullptr) continue;
      vehicle->HeadCoordinates = std::make_shared<Grid::Coordinates>(Column, -1);
      vehicle->HeadDirection = Input::Direction::Up;
      object->transform().SetLocalPosition({0.0f, 0.0f, -static_cast<float>(offset)});
      object->transform().SetLocalRotation(engine::kIdentityRotation);
    }
    // Neighbours in a queue, and the fronts of neighbouring queues, never share a colour; set
    // once the vehicle has woken and picked a colour of its own.
    if (auto* block = dynamic_cast<BlockVehicle*>(vehicle)) {
      block->SetBodyColor(static_cast<std::size_t>(3 * Column + 5 * static_cast<int>(spawnedVehicles.size())));
    }
    spawnedVehicles.emplace_back(vehicle);
    offset += BlockCount(*vehicle);
  }
  if (VehicleBase* front = Front()) front->IsFirstInQueue = true;
  // Each vehicle becomes a child of the spawner as it leaves the queue.
  transform().ReserveChildren(static_cast<std::size_t>(transform().childCount()) + spawnedVehicles.size());
}

VehicleBase* VehicleSpawner::Front() const {
  return spawnedVehicles.empty() ? nullptr : spawnedVehicles.front().Get();
}

std::vector<VehicleBase*> VehicleSpawner::SpawnedVehicles() const {
  std::vector<VehicleBase*> result;
  for (const auto& vehicle : spawnedVehicles) result.push_back(vehicle.Get());
  return result;
}

void VehicleSpawner::HandleVehicleReceivedFirstInput(const Events::VehicleReceivedFirstInput& e) {
  VehicleBase* front = Front();
  if (front == nullptr || e.Vehicle != front) return;
  if (EntranceBarrier* gate = barrier.Get()) gate->Open();
  front->transform().SetParent(&transform(), true);
}

void VehicleSpawner::HandleVehicleStoppedMoving(const Events::VehicleStoppedMovingEvent& e) {
  VehicleBase* front = Front();
  if (front == nullptr || e.Vehicle != front) return;
  if (front->PrevCoordinates == lastHandledMoveStart) return;
  lastHandledMoveStart = front->PrevCoordinates;

  const Grid::Coordinates& prev = *front->PrevCoordinates;
  const Grid::Coordinates& head = *front->HeadCoordinates;
  const int dy = std::abs(prev.Y - head.Y);
  const int dx = std::abs(prev.X - head.X);
  int advance = dx > dy ? 1 : dy;
  advance = std::min(advance, static_cast<int>(front->VehicleLength));
  SlideQueue(std::min(advance, static_cast<int>(front->VehicleLength) - frontShiftAmount));
  // The entered flag alone may be set for a vehicle that rewound with its tail in the queue.
  if (front->DidCompletelyEnterPlayground && front->IsWhollyInsidePlayground()) OnSpawnedVehicleGone();
}

void VehicleSpawner::SlideQueue(int advance) {
  advance = std::max(advance, 0);
  totalShiftAmount += advance;
  frontShiftAmount += advance;
  if (engine::Transform* queue = queuedVehiclesParent.Get()) {
    engine::Tweens::Kill(*queue, false);
    engine::Tweens::LocalMove(*queue, {0.0f, 0.0f, static_cast<float>(totalShiftAmount)},
                              engine::TweenDef{.duration = QUEUE_SLIDE_TIME,
                                               .ease = engine::Ease::InOutSine});
  }
}

void VehicleSpawner::OnSpawnedVehicleGone() {
  if (EntranceBarrier* gate = barrier.Get()) gate->Close();
  // The queue closes up to the departed vehicle's full length, so the next one waits at
  // the queue front where its head cell (row -1) says it is.
  if (VehicleBase* gone = Front()) {
    const int remaining = static_cast<int>(gone->VehicleLength) - frontShiftAmount;
    if (remaining > 0) SlideQueue(remaining);
  }
  if (!spawnedVehicles.empty()) spawnedVehicles.erase(spawnedVehicles.begin());
  lastHandledMoveStart = nullptr;
  frontShiftAmount = 0;
  if (VehicleBase* front = Front()) front->IsFirstInQueue = true;
  // Each vehicle becomes a child of the spawner as it leaves the queue.
  transform().ReserveChildren(static_cast<std::size_t>(transform().childCount()) + spawnedVehicles.size());
}

void VehicleSpawner::Record(QueueRecord& into) const {
  into.vehicles.assign(spawnedVehicles.begin(), spawnedVehicles.end());
  into.totalShift = totalShiftAmount;
  into.frontShift = frontShiftAmount;
  into.lastHandledMoveStart = lastHandledMoveStart;
}

void VehicleSpawner::Restore(const QueueRecord& record, float seconds) {
  spawnedVehicles = record.vehicles;
  totalShiftAmount = record.totalShift;
  frontShiftAmount = record.frontShift;
  lastHandledMoveStart = record.lastHandledMoveStart;
  if (engine::Transform* queue = queuedVehiclesParent.Get()) {
    engine::Tweens::Kill(*queue, false);
    engine::Tweens::LocalMove(*queue, {0.0f, 0.0f, static_cast<float>(totalShiftAmount)},
                              engine::TweenDef{.duration = seconds, .ease = engine::Ease::InOutSine});
  }
  if (EntranceBarrier* gate = barrier.Get()) {
    const VehicleBase* front = Front();
    if (front != nullptr && front->ReceivedFirstInput()) {
      gate->Open();
    } else {
      gate->Close();
    }
  }
}

void VehicleSpawner::HandleVehicleEnteredPlayground(const Events::VehicleEnteredPlaygroundEvent&) {}

void VehicleSpawner::HandleVehicleEnteredBlock(const Events::VehicleEnteredBlockEvent&) {}

void VehicleSpawner::SpawnVehicle() {
  if (spawnData == nullptr) return;
  const int count = static_cast<int>(spawnData->vehiclePrefabs.size());
  int index = lastSpawnedIndex + 1;
  if (spawnData->spawnType == VehicleSpawnType::Randomized) {
    index = count == 0 ? 0
                       : std::uniform_int_distribution<int>(0, count - 1)(
                             Utility::Extentions::ExtentionHelpers::RandomGenerator());
  }
  if (index >= count) {
    StopAllRoutines();
    return;
  }
  engine::GameObject* object =
      engine::Instantiate(*spawnData->vehiclePrefabs[static_cast<std::size_t>(index)], &transform(), false);
  auto* vehicle = object->GetComponent<VehicleBase>();
  if (vehicle != nullptr) {
    vehicle->HeadCoordinates = std::make_shared<Grid::Coordinates>(Column, -1);
    vehicle->HeadDirection = Input::Direction::Up;
  }
  object->transform().SetLocalPosition(engine::Vectors::zero);
  object->transform().SetLocalRotation(engine::kIdentityRotation);
  lastSpawnedIndex = index;
  LastSpawnedVehicle = vehicle;
}

engine::Routine VehicleSpawner::SpawnVehicleDelayedRoutine(float waitTime) {
  co_await engine::WaitForSeconds{waitTime};
  SpawnVehicle();
}

}  // namespace OrvelGames::Vehicle
