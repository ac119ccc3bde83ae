// Replay playing through scripted fingers.
#include "content/scenes/ReplayDriver.hpp"

#include "content/templates/BoardGeometry.hpp"

#include "game/assist/BoardCalm.hpp"
#include "game/board/Constants.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/core/EventManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Finger.hpp"
#include "engine/render/Camera.hpp"

#include <fmt/format.h>

namespace content {

using OrvelGames::Systems::EventSystem::EventManager;
using OrvelGames::Vehicle::VehicleBase;

// Plays a replay one swipe at a time, each held back until the board has settled. Update does the
// waiting and hands the next entry to Swipe, which finds the vehicle and queues a drag on the
// scripted input made here. The run ends when progress reaches 1.0, when the list is used up, or
// when a swipe cannot be made, which also leaves an error text.
void ReplayDriver::Awake() { fingers = gameObject().AddComponent<engine::ScriptedInput>(); }

void ReplayDriver::OnEnable() {
  EventManager::RegisterHandler<&ReplayDriver::HandleProgressChanged>(this);
}

void ReplayDriver::OnDisable() {
  EventManager::UnregisterHandler<&ReplayDriver::HandleProgressChanged>(this);
}

void ReplayDriver::HandleProgressChanged(const OrvelGames::Levels::Events::ProgressChangedEvent& e) {
  lastProgress = e.FillProgress;
  // The comparison is exact, so 0.999 is no win. The second condition keeps the frame of the first
  // win if 1.0 is broadcast again.
  if (e.FillProgress == 1.0f && !hasWon) {
    hasWon = true;
    isFinished = true;
    frameOfWin = engine::Time::frameCount();
  }
}

VehicleBase* ReplayDriver::FindVehicle(int x, int y) {
  VehicleBase* found = nullptr;
  engine::ForEachObjectOfType<VehicleBase>([&](VehicleBase& vehicle) {
    const auto& head = *vehicle.HeadCoordinates;
    // Vehicles in a queue can share the head cell of a negative row, so there only the front one
    // matches; on the board the cell is enough.
    if (!found && head.X == x && head.Y == y && (y >= 0 || vehicle.IsFirstInQueue)) found = &vehicle;
  });
  return found;
}

bool ReplayDriver::BoardBusy() { return OrvelGames::Assist::BoardBusy(); }

void ReplayDriver::Update() {
  if (isFinished) return;
  if (!fingers->done() || BoardBusy()) {
    // Calm time must be unbroken: at 0.02 s a frame, 0.6 s takes about 30 quiet frames in a row,
    // and one busy frame starts the count again.
    calm = 0.0;
    return;
  }
  calm += engine::Time::deltaTime();
  if (calm < settleTime) return;
  calm = 0.0;
  // Runs before the end check, so the last swipe is reported too: two swipes give calls with 0 and
  // 1. A win noted before the board is calm ends the run without this call.
  if (next > 0 && afterSwipe) afterSwipe(next - 1);
  if (next >= replay.swipes.size()) {
    isFinished = true;
    return;
  }
  Swipe(replay.swipes[next++]);
}

void ReplayDriver::Swipe(const ReplaySwipe& swipe) {
  auto* vehicle = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(FindVehicle(swipe.x, swipe.y));
  engine::GameObject* cameraObject = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG);
  if (vehicle == nullptr || vehicle->Blocks.empty() || cameraObject == nullptr) {
    // Update has already advanced `next`, so the message counts from one: the entry at index 0 is
    // "swipe 1".
    problem = fmt::format("swipe {}: no vehicle with its head at ({}, {})", next, swipe.x, swipe.y);
    isFinished = true;
    return;
  }
  const engine::Vector3 aim = vehicle->Blocks[0]->position() + engine::Vectors::up * geometry::PICK_AIM_HEIGHT;
  const engine::Vector3 screen = cameraObject->GetComponent<engine::Camera>()->WorldToScreenPoint(aim);
  // Turns scaled units into pixels: at 0.5 units per pixel, a length of 40 becomes a drag of 80
  // pixels.
  const engine::Vector2 drag =
      OrvelGames::Input::DirectionVector(swipe.direction) * (swipeLength / engine::ScaledUnitsPerPixel());
  const float at = static_cast<float>(std::max(fingers->time(), 0.0));
  fingers->AddSwipe({screen.x, screen.y}, drag, swipeDuration, at);
}

}  // namespace content
