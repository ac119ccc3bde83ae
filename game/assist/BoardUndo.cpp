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

namespace OrvelGames::Assist {
namespace {

using Systems::EventSystem::EventManager;

}  // namespace

void BoardUndo::OnEnable() { EventManager::RegisterHandler<&BoardUndo::HandleVehicleStoppedMoving>(this); }

void BoardUndo::OnDisable() { EventManager::UnregisterHandler<&BoardUndo::HandleVehicleStoppedMoving>(this); }

void BoardUndo::HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent&) {
  if (!isUndoing) stopSeen = true;
}

void BoardUndo::Update() {
  const bool control = engine::Keyboard::GetKey(engine::KeyCode::LeftControl) ||
                       engine::Keyboard::GetKey(engine::KeyCode::RightControl);
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::U) ||
      (control && engine::Keyboard::GetKeyDown(engine::KeyCode::Z))) {
    Undo();
  }
  if (!stopSeen || isUndoing || BoardBusy()) return;
  // The queues build their vehicles when they start: nothing to keep before that.
  if (engine::FindObjectsOfType<Vehicle::BlockVehicle>().empty()) return;
  stopSeen = false;
  Board now = Capture();
  if (calm && !calm->SameCells(now)) history.push_back(std::move(*calm));
  calm = std::move(now);
}

bool BoardUndo::CanUndo() const {
  if (history.empty() || isUndoing) return false;
  // A full lot is won: the level is over, there is nothing to take back.
  const auto* manager = engine::FindObjectOfType<Grid::GridManager>();
  return manager == nullptr || manager->Grid == nullptr || manager->Grid->FillProgress < 1.0f;
}

bool BoardUndo::Undo() {
  if (!CanUndo() || BoardBusy()) return false;
  Board board = std::move(history.back());
  history.pop_back();
  StartRoutine(Return(std::move(board)));
  return true;
}

BoardUndo::Board BoardUndo::Capture() {
  Board board;
  for (auto* vehicle : engine::FindObjectsOfType<Vehicle::BlockVehicle>()) {
    VehiclePose pose{vehicle, vehicle->transform().parent(), vehicle->transform().localPosition(),
                     vehicle->transform().localRotation(), {}, {}, vehicle->Record()};
    for (const auto& block : vehicle->Blocks) {
      pose.blockPositions.push_back(block->localPosition());
      pose.blockRotations.push_back(block->localRotation());
    }
    board.vehicles.push_back(std::move(pose));
  }
  for (auto* spawner : engine::FindObjectsOfType<Vehicle::VehicleSpawner>()) {
    board.queues.emplace_back(spawner, spawner->Record());
  }
  return board;
}

bool BoardUndo::Board::SameCells(const Board& other) const {
  if (vehicles.size() != other.vehicles.size()) return false;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const auto& a = vehicles[i].record;
    const auto& b = other.vehicles[i].record;
    if (vehicles[i].vehicle != other.vehicles[i].vehicle || !a.head.Equals(b.head) || a.heading != b.heading) return false;
  }
  return true;
}

void BoardUndo::SetContacts(const Board& board, bool on) {
  for (const auto& pose : board.vehicles) {
    if (Vehicle::BlockVehicle* vehicle = pose.vehicle.Get()) {
      for (auto* collider : vehicle->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(on);
    }
  }
  if (auto* input = engine::FindObjectOfType<Input::GameInputManager>()) input->SetEnabled(on);
}

engine::Routine BoardUndo::Return(Board board) {
  isUndoing = true;
  SetContacts(board, false);
  const engine::TweenDef glide{.duration = transitionTime, .ease = engine::Ease::InOutSine};
  for (const auto& pose : board.vehicles) {
    Vehicle::BlockVehicle* vehicle = pose.vehicle.Get();
    if (vehicle == nullptr) continue;
    vehicle->transform().SetParent(pose.parent.Get(), true);
    engine::Tweens::Kill(vehicle->transform(), false);
    engine::Tweens::LocalMove(vehicle->transform(), pose.localPosition, glide);
    engine::Tweens::LocalRotate(vehicle->transform(), engine::EulerAngles(pose.localRotation), glide);
    for (std::size_t i = 0; i < vehicle->Blocks.size() && i < pose.blockPositions.size(); ++i) {
      engine::Tweens::LocalMove(*vehicle->Blocks[i], pose.blockPositions[i], glide);
    }
  }
  for (const auto& [spawner, record] : board.queues) {
    if (Vehicle::VehicleSpawner* queue = spawner.Get()) queue->Restore(record, transitionTime);
  }
  co_await engine::WaitForSeconds{transitionTime};
  for (const auto& pose : board.vehicles) {
    Vehicle::BlockVehicle* vehicle = pose.vehicle.Get();
    if (vehicle == nullptr) continue;
    vehicle->transform().SetLocalPosition(pose.localPosition);
    vehicle->transform().SetLocalRotation(pose.localRotation);
    for (std::size_t i = 0; i < vehicle->Blocks.size() && i < pose.blockPositions.size(); ++i) {
      vehicle->Blocks[i]->SetLocalPosition(pose.blockPositions[i]);
      vehicle->Blocks[i]->SetLocalRotation(pose.blockRotations[i]);
    }
    vehicle->Restore(pose.record);
  }
  SetContacts(board, true);
  calm = std::move(board);
  stopSeen = false;
  isUndoing = false;
  // The cells sense the vehicles again in the next physics pass; then the progress is sent.
  co_await engine::NextFrame{};
  EventExtensions::Send(Vehicle::Events::VehicleStoppedMovingEvent::Create(nullptr, nullptr));
  stopSeen = false;
}

}  // namespace OrvelGames::Assist
