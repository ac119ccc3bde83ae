// Entrance barrier: the bar's swing.
#include "game/vehicles/EntranceBarrier.hpp"

#include "engine/tween/Tweens.hpp"

namespace OrvelGames::Vehicle {

// Swings the bar to an angle over animTime, first killing any running swing so that Open and Close
// can interrupt each other midway.
void EntranceBarrier::RotateBar(float zRotation) {
  engine::Transform* pivot = bar.Get();
  if (pivot == nullptr) return;
  engine::Tweens::Kill(*pivot, false);
  engine::Tweens::LocalRotate(*pivot, {0.0f, 0.0f, zRotation},
                              engine::TweenDef{.duration = animTime, .ease = engine::Ease::OutSine});
}

}  // namespace OrvelGames::Vehicle
