// Obstacles: shake when hit.
#include "game/board/ObstacleBase.hpp"

#include "game/core/AccessibilitySystem.hpp"
#include "game/core/EventManager.hpp"

#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace OrvelGames::Obstacles {
namespace {

using Systems::EventSystem::EventManager;
using Vehicle::Events::VehicleCollidedWithObstacleEvent;

const engine::ShakeDef kHitShake{.duration = 0.3f,
                                 .strength = engine::Vector3(0.04f),
                                 .vibrato = 10,
                                 .randomness = 45.0f,
                                 .snapping = false,
                                 .fadeOut = true};

}  // namespace

void ObstacleBase::OnEnable() {
  EventManager::RegisterHandler<&ObstacleBase::HandleVehicleCollidedWithObstacle>(this);
}

void ObstacleBase::OnDisable() {
  EventManager::UnregisterHandler<&ObstacleBase::HandleVehicleCollidedWithObstacle>(this);
}

void ObstacleBase::HandleVehicleCollidedWithObstacle(const VehicleCollidedWithObstacleEvent& e) {
  if (e.Obstacle == this) ShakeObstacle();
}

void ObstacleBase::ShakeObstacle() {
  // A restarted shake first returns the obstacle to where it rests: a shake killed midway
  // would leave it displaced, and the next shake would rest it there for good.
  engine::Tweens::Kill(transform(), true);
  engine::ShakeDef shake = kHitShake;
  shake.strength *= Systems::Accessibility::AccessibilitySystem::MotionScale();
  engine::Tweens::ShakePosition(transform(), shake);
}

}  // namespace OrvelGames::Obstacles
