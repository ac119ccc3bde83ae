// GameInputManager: turns fingers into swipes on vehicles. A finger going down picks the
// vehicle under it with a ray from the gameplay camera; once its drag is long enough in
// scaled units it becomes one of four directions and a VehicleReceivedInputEvent. A tap
// alone moves nothing.
#pragma once

#include "game/board/Direction.hpp"
#include "game/core/events/GameStateEvents.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/Finger.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"

namespace OrvelGames::Vehicle {
class VehicleBase;
}

namespace OrvelGames::Input {

class GameInputManager : public engine::Component {
 public:
  // How far the pick ray reaches (world units).
  static constexpr float PICK_DISTANCE = 200.0f;

  // Layers the pick ray can hit.
  int vehicleLayerMask = engine::Physics::AllLayers;
  // Drag length that makes a swipe, in scaled units.
  float minimumSwipeAmount = 10.0f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void HandleGameWon(const Systems::GameStates::Events::GameWonEvent& e);
  void HandleFingerDown(const engine::Finger& finger);
  void HandleFingerUpdate(const engine::Finger& finger);
  void HandleFingerUp(const engine::Finger& finger);
  Vehicle::VehicleBase* GetVehicleUnderFinger(const engine::Finger& finger) const;

  Vehicle::VehicleBase* ActiveVehicle() const { return activeVehicle.Get(); }
  const engine::Vector2& TotalSwipeAmount() const { return totalSwipeAmount; }

 private:
  void HandleSwipeRight();
  void HandleSwipeLeft();
  void HandleSwipeUp();
  void HandleSwipeDown();
  void SendInput(Direction direction);

  engine::Ref<Vehicle::VehicleBase> activeVehicle;
  engine::FingerRef activeFinger;
  engine::Ref<engine::Camera> mainCamera;
  engine::Vector2 totalSwipeAmount{0.0f};
};

}  // namespace OrvelGames::Input
