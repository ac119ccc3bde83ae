// Taking swipes back: boards kept at rest, and the glide back to one of them.
#include "game/assist/BoardUndo.hpp"

#include "game/assist/BoardCalm.hpp"
#include "game/board/GameInputManager.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/KeyCode.hpp"
#include "engine/core/Objects.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>

namespace OrvelGames::Assist {
namespace {

using Systems::EventSystem::EventManager;

}  // namespace

// Keeps a stack of resting boards in flat lists and glides the scene back to the one below the
// top. A stop event only sets stopSeen; Update waits until the board is calm and then captures it
// as the new top. Undo drops that top and starts Return, which reads the board now exposed. While
// Return moves things, isUndoing holds off captures, stop events and further undos.
void BoardUndo::OnEnable() { EventManager::RegisterHandler<&BoardUndo::HandleVehicleStoppedMoving>(this); }

void BoardUndo::OnDisable() { EventManager::UnregisterHandler<&BoardUndo::HandleVehicleStoppedMoving>(this); }

void BoardUndo::HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent&) {
  // Stops reported during the glide come from putting the board back, not from a swipe, so they
  // must not lead to a capture.
  if (!isUndoing) stopSeen = true;
}

void BoardUndo::Update() {
  const bool control = engine::Keyboard::GetKey(engine::KeyCode::LeftControl) ||
                       engine::Keyboard::GetKey(engine::KeyCode::RightControl);
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::U) ||
      (control && engine::Keyboard::GetKeyDown(engine::KeyCode::Z))) {
    Undo();
  }
  // stopSeen stays set through these early returns, so a stop seen while the board is still busy
  // is handled on a later frame instead of being lost.
  if (!stopSeen || isUndoing || BoardBusy()) return;
  // The queues build their vehicles when they start: nothing to keep before that.
  if (!BoardHasVehicles()) return;
  stopSeen = false;
  // A rest with every vehicle where it was replaces the last one; otherwise that one is kept.
  if (!boards.empty() && SameCells(boards.back())) DropTop();
  Capture();
}

bool BoardUndo::CanUndo() const {
  // The top board is the present one, so an undo needs another beneath it: three boards allow two
  // undos.
  if (boards.size() < 2 || isUndoing) return false;
  // A full lot is won: the level is over, there is nothing to take back.
  const auto* manager = engine::FindObjectOfType<Grid::GridManager>();
  return manager == nullptr || manager->Grid == nullptr || manager->Grid->FillProgress < 1.0f;
}

bool BoardUndo::Undo() {
  if (!CanUndo() || BoardBusy()) return false;
  // Dropping the present board leaves the earlier one on top. It then stands for the present board
  // again, so it needs no new capture after the return.
  DropTop();
  StartRoutine(Return());
  return true;
}

void BoardUndo::Reserve() {
  // Room for the boards a level's swipes keep, within a memory budget: beyond it the
  // lists grow as vectors do.
  constexpr std::size_t BUDGET = 2u << 20;  // bytes
  constexpr std::size_t MOST_BOARDS = 256;
  const Board first = boards.front();  // a copy: reserving moves the boards
  // Only one board is kept at this point and its ranges start at 0, so its end offsets are also
  // its counts.
  const std::size_t bytes = first.vehicles.count * sizeof(VehiclePose) +
                            first.blocksEnd * (sizeof(engine::Vector3) + sizeof(engine::Quaternion)) +
                            first.queues.count * sizeof(QueuePose) +
                            first.queueVehiclesEnd * sizeof(engine::Ref<Vehicle::VehicleBase>) + sizeof(Board);
  // A board of 4096 bytes would fit 512 times and is cut to 256. One of 512 KiB would fit 4 times
  // and is raised to 8, so large boards can reserve more than the budget.
  const std::size_t count = std::clamp<std::size_t>(BUDGET / std::max<std::size_t>(bytes, 1), 8, MOST_BOARDS);
  boards.reserve(count);
  poses.reserve(count * first.vehicles.count);
  blockPositions.reserve(count * first.blocksEnd);
  blockRotations.reserve(count * first.blocksEnd);
  queuePoses.reserve(count * first.queues.count);
  queueVehicles.reserve(count * first.queueVehiclesEnd);
}

void BoardUndo::Capture() {
  Board board;
  // Each range takes the list's size before the records are added and its count afterwards: with 5
  // poses stored and 3 vehicles visited, first is 5 and count is 3.
  board.vehicles.first = static_cast<std::uint32_t>(poses.size());
  engine::ForEachObjectOfType<Vehicle::BlockVehicle>([this](Vehicle::BlockVehicle& vehicle) {
    VehiclePose pose{vehicle, vehicle.transform().parent(), vehicle.transform().localPosition(),
                     vehicle.transform().localRotation(), {static_cast<std::uint32_t>(blockPositions.size()), 0},
                     vehicle.Record()};
    for (const auto& block : vehicle.Blocks) {
      blockPositions.push_back(block->localPosition());
      blockRotations.push_back(block->localRotation());
    }
    pose.blocks.count = static_cast<std::uint32_t>(blockPositions.size()) - pose.blocks.first;
    poses.push_back(std::move(pose));
  });
  board.vehicles.count = static_cast<std::uint32_t>(poses.size()) - board.vehicles.first;
  board.queues.first = static_cast<std::uint32_t>(queuePoses.size());
  engine::ForEachObjectOfType<Vehicle::VehicleSpawner>([this](Vehicle::VehicleSpawner& spawner) {
    Vehicle::VehicleSpawner::QueueRecord& record = scratchRecord;
    spawner.Record(record);
    QueuePose queue{spawner, record.totalShift, record.frontShift, record.lastHandledMoveStart,
                    {static_cast<std::uint32_t>(queueVehicles.size()), static_cast<std::uint32_t>(record.vehicles.size())}};
    queueVehicles.insert(queueVehicles.end(), record.vehicles.begin(), record.vehicles.end());
    queuePoses.push_back(std::move(queue));
  });
  board.queues.count = static_cast<std::uint32_t>(queuePoses.size()) - board.queues.first;
  // The block and queue-vehicle lists are filled from several owners, so the board keeps just
  // where they end; that is enough for DropTop to trim them.
  board.blocksEnd = static_cast<std::uint32_t>(blockPositions.size());
  board.queueVehiclesEnd = static_cast<std::uint32_t>(queueVehicles.size());
  boards.push_back(board);
  if (boards.size() == 1) Reserve();
}

void BoardUndo::DropTop() {
  boards.pop_back();
  // Stands in when no board is left: its zero offsets empty every list.
  const Board empty{};
  const Board& top = boards.empty() ? empty : boards.back();
  // Each list is cut to where the new top board ends. This works because boards are added and
  // removed only at the end, so nothing below refers to the records cut off.
  poses.resize(top.vehicles.first + top.vehicles.count);
  queuePoses.resize(top.queues.first + top.queues.count);
  blockPositions.resize(top.blocksEnd);
  blockRotations.resize(top.blocksEnd);
  queueVehicles.resize(top.queueVehiclesEnd);
}

bool BoardUndo::SameCells(const Board& board) const {
  std::uint32_t i = 0;
  bool same = true;
  engine::ForEachObjectOfType<Vehicle::BlockVehicle>([&](Vehicle::BlockVehicle& vehicle) {
    if (!same) return;
    if (i >= board.vehicles.count) {
      same = false;
      return;
    }
    // Vehicles are matched by their place in the visit, so a different visiting order counts as a
    // changed board even if every vehicle stands where it did.
    const VehiclePose& pose = poses[board.vehicles.first + i++];
    same = pose.vehicle == &vehicle && pose.record.head.Equals(*vehicle.HeadCoordinates) &&
           pose.record.heading == vehicle.HeadDirection;
  });
  // Catches vehicles missing from the end of the visit: with 3 kept and 2 visited, both may match,
  // yet i is 2 and the boards differ.
  return same && i == board.vehicles.count;
}

void BoardUndo::SetContacts(const Board& board, bool on) {
  for (std::uint32_t i = 0; i < board.vehicles.count; ++i) {
    if (Vehicle::BlockVehicle* vehicle = poses[board.vehicles.first + i].vehicle.Get()) {
      for (auto* collider : vehicle->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(on);
    }
  }
  // Input goes off and on together with the contacts, so each call with false needs a later one
  // with true or the player stays locked out.
  if (auto* input = engine::FindObjectOfType<Input::GameInputManager>()) input->SetEnabled(on);
}

engine::Routine BoardUndo::Return() {
  // The board on top of the stack; nothing changes the stack while the board returns.
  const Board board = boards.back();
  isUndoing = true;
  // With colliders off, vehicles can cross each other on the way back without registering hits.
  SetContacts(board, false);
  const engine::TweenDef glide{.duration = transitionTime, .ease = engine::Ease::InOutSine};
  for (std::uint32_t v = 0; v < board.vehicles.count; ++v) {
    const VehiclePose& pose = poses[board.vehicles.first + v];
    Vehicle::BlockVehicle* vehicle = pose.vehicle.Get();
    if (vehicle == nullptr) continue;
    // The kept pose is local to the kept parent, so the parent must be back before the local
    // tweens start.
    vehicle->transform().SetParent(pose.parent.Get(), true);
    // A tween still running on this transform would fight the glide over the same values.
    engine::Tweens::Kill(vehicle->transform(), false);
    engine::Tweens::LocalMove(vehicle->transform(), pose.localPosition, glide);
    engine::Tweens::LocalRotate(vehicle->transform(), engine::EulerAngles(pose.localRotation), glide);
    // Stops at the shorter list, so a vehicle whose number of blocks has changed never reads
    // another vehicle's records.
    for (std::size_t i = 0; i < vehicle->Blocks.size() && i < pose.blocks.count; ++i) {
      // Blocks glide in position only; their rotations are set after the wait.
      engine::Tweens::LocalMove(*vehicle->Blocks[i], blockPositions[pose.blocks.first + i], glide);
    }
  }
  for (std::uint32_t q = 0; q < board.queues.count; ++q) {
    const QueuePose& queue = queuePoses[board.queues.first + q];
    Vehicle::VehicleSpawner* spawner = queue.spawner.Get();
    if (spawner == nullptr) continue;
    const auto first = queueVehicles.begin() + queue.vehicles.first;
    scratchRecord.vehicles.assign(first, first + queue.vehicles.count);
    scratchRecord.totalShift = queue.totalShift;
    scratchRecord.frontShift = queue.frontShift;
    scratchRecord.lastHandledMoveStart = queue.lastHandledMoveStart;
    // The queues get the same duration as the vehicles, so both arrive together.
    spawner->Restore(scratchRecord, transitionTime);
  }
  co_await engine::WaitForSeconds{transitionTime};
  for (std::uint32_t v = 0; v < board.vehicles.count; ++v) {
    const VehiclePose& pose = poses[board.vehicles.first + v];
    Vehicle::BlockVehicle* vehicle = pose.vehicle.Get();
    if (vehicle == nullptr) continue;
    // Sets the exact pose, so the result does not depend on how far the tweens got by this frame.
    vehicle->transform().SetLocalPosition(pose.localPosition);
    vehicle->transform().SetLocalRotation(pose.localRotation);
    for (std::size_t i = 0; i < vehicle->Blocks.size() && i < pose.blocks.count; ++i) {
      vehicle->Blocks[i]->SetLocalPosition(blockPositions[pose.blocks.first + i]);
      vehicle->Blocks[i]->SetLocalRotation(blockRotations[pose.blocks.first + i]);
    }
    vehicle->Restore(pose.record);
  }
  SetContacts(board, true);
  stopSeen = false;
  isUndoing = false;
  // The cells sense the vehicles again in the next physics pass; then the progress is sent.
  co_await engine::NextFrame{};
  EventExtensions::Send(Vehicle::Events::VehicleStoppedMovingEvent::Create(nullptr, nullptr));
  // The event just sent may reach this component's own handler with isUndoing already off.
  // Clearing the flag keeps the returned board, already on top, from being captured again.
  stopSeen = false;
}

}  // namespace OrvelGames::Assist
