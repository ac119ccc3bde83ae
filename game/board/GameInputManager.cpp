// Finger handling, vehicle picking and swipe detection.
#include "game/board/GameInputManager.hpp"

#include "game/board/Constants.hpp"
#include "game/board/VehicleInput.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SmallBlocks.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"

#include <cmath>
#include <memory>

namespace OrvelGames::Input {
namespace {

using Events::FingerTappedUpEvent;
using Events::VehicleReceivedInputEvent;
using Systems::EventSystem::EventManager;
using Systems::GameStates::Events::GameWonEvent;

}  // namespace

// Looks the camera up once by tag. If none is found, mainCamera stays empty, GetVehicleUnderFinger
// returns null for each finger, and drags are ignored.
void GameInputManager::Start() {
  if (engine::GameObject* camera = engine::FindWithTag(Constants::MAIN_CAMERA_TAG)) {
    mainCamera = camera->GetComponent<engine::Camera>();
  }
  totalSwipeAmount = engine::Vector2(0.0f);
}

// Adds the three finger handlers and the game-won handler. OnDisable removes the same four, so a
// handler added here needs its removal there too.
void GameInputManager::OnEnable() {
  engine::TouchGestures& touch = engine::TouchGestures::Instance();
  touch.OnFingerDown().Add(this, &GameInputManager::HandleFingerDown);
  touch.OnFingerUp().Add(this, &GameInputManager::HandleFingerUp);
  touch.OnFingerUpdate().Add(this, &GameInputManager::HandleFingerUpdate);
  EventManager::RegisterHandler<&GameInputManager::HandleGameWon>(this);
}

void GameInputManager::OnDisable() {
  engine::TouchGestures& touch = engine::TouchGestures::Instance();
  touch.OnFingerDown().Remove(this, &GameInputManager::HandleFingerDown);
  touch.OnFingerUp().Remove(this, &GameInputManager::HandleFingerUp);
  touch.OnFingerUpdate().Remove(this, &GameInputManager::HandleFingerUpdate);
  EventManager::UnregisterHandler<&GameInputManager::HandleGameWon>(this);
}

void GameInputManager::HandleGameWon(const GameWonEvent&) { gameObject().SetActive(false); }

// The latest finger down takes over from an earlier one. When the ray finds no vehicle,
// activeVehicle becomes null and HandleFingerUpdate drops the whole drag.
void GameInputManager::HandleFingerDown(const engine::Finger& finger) {
  activeFinger = finger;
  activeVehicle = GetVehicleUnderFinger(finger);
}

Vehicle::VehicleBase* GameInputManager::GetVehicleUnderFinger(const engine::Finger& finger) const {
  const engine::Camera* camera = mainCamera.Get();
  if (camera == nullptr) return nullptr;
  // Where the finger went down: a slow frame may bring the down with its first movement.
  const engine::Ray ray = camera->ScreenPointToRay(finger.startScreenPosition());
  engine::RaycastHit hit;
  // The hit need not be a vehicle: another collider on the masked layers can be what the ray
  // reports, and the parent search below then finds nothing.
  if (!engine::Physics::Raycast(ray, PICK_DISTANCE, vehicleLayerMask, hit)) return nullptr;
  // The collider may sit on a part below the vehicle's root, so the component is searched for
  // upwards.
  return hit.collider->GetComponentInParent<Vehicle::VehicleBase>();
}

void GameInputManager::HandleFingerUpdate(const engine::Finger& finger) {
  // Besides other fingers, this stops the rest of a drag that has already made its swipe, because
  // activeFinger is reset then.
  if (!activeFinger || !activeVehicle || !(activeFinger == finger)) return;
  // Movement is summed over updates, so a slow drag counts as much as a quick one.
  totalSwipeAmount += finger.ScaledDelta();
  const float x = totalSwipeAmount.x;
  const float y = totalSwipeAmount.y;
  // Each axis is tested by itself, not the drag's length. With the default 10, a sum of (9, 9) is
  // still too short, while (6, 0) followed by (5, 2) gives (11, 2) and swipes right.
  if (std::abs(x) < minimumSwipeAmount && std::abs(y) < minimumSwipeAmount) return;
  // The longer axis decides. A tie goes to the vertical branch, so (10, 10) is a swipe up.
  if (std::abs(x) > std::abs(y)) {
    if (x < 0.0f) {
      HandleSwipeLeft();
    } else {
      HandleSwipeRight();
    }
  } else if (y < 0.0f) {
    HandleSwipeDown();
  } else {
    HandleSwipeUp();
  }
  // One swipe per touch: the finger must go down again before another can start. This comes after
  // the handlers, and activeVehicle stays set until the finger lifts.
  activeFinger.Reset();
  totalSwipeAmount = engine::Vector2(0.0f);
}

// The event goes out on each lift, whether or not a swipe was made.
void GameInputManager::HandleFingerUp(const engine::Finger&) {
  activeVehicle = nullptr;
  activeFinger.Reset();
  EventExtensions::Send(FingerTappedUpEvent::Create());
}

void GameInputManager::HandleSwipeRight() { SendInput(Direction::Right); }
void GameInputManager::HandleSwipeLeft() { SendInput(Direction::Left); }
void GameInputManager::HandleSwipeUp() { SendInput(Direction::Up); }
void GameInputManager::HandleSwipeDown() { SendInput(Direction::Down); }

void GameInputManager::SendInput(Direction direction) {
  EventExtensions::Send(VehicleReceivedInputEvent::Create(activeVehicle.Get(),
                                                          engine::SmallBlocks::MakeShared<VehicleInput>(direction)));
}

}  // namespace OrvelGames::Input
