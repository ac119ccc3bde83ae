// Definitions of tweens, shakes and punches with their defaults, filled with designated
// initialisers: Tweens::Move(t, to, TweenDef{ .duration = 0.25f, .ease = Ease::OutSine }).
#pragma once

#include "engine/math/Math.hpp"
#include "engine/tween/Ease.hpp"

#include <cstdint>

namespace engine {

// Where a tween advances in the frame (see Engine.hpp for the frame order).
enum class UpdateType : std::uint8_t {
  // In every fixed sub-step of game time, before the physics pass, so motion and contacts
  // advance together at any frame rate. The default for every tween.
  Fixed,
  // Once per frame, after the routines, by the frame's delta: user-interface tweens.
  Frame,
};

enum class LoopType : std::uint8_t {
  Restart,  // every loop plays from the start value to the end value
  Yoyo,     // every second loop plays backwards
};

// Loop count meaning "for ever".
inline constexpr int kInfiniteLoops = -1;

struct TweenDef {
  float duration = 1.0f;  // seconds; units per second when speedBased
  Ease ease = Ease::OutQuad;
  EaseShape easeShape{};
  float delay = 0.0f;  // seconds before the first loop
  int loops = 1;       // kInfiniteLoops (-1) for ever; 0 counts as 1
  LoopType loopType = LoopType::Restart;
  // The duration is a speed: a tween from a to b lasts |b - a| / speed seconds, |b - a|
  // being the length of the change (degrees for rotations).
  bool speedBased = false;
  UpdateType update = UpdateType::Fixed;
  bool realtime = false;  // unscaled time; such a tween always advances once per frame
};

// Shake of a position about where it was when the shake started; it ends there.
struct ShakeDef {
  float duration = 1.0f;     // seconds
  Vector3 strength{1.0f};    // world units: the largest offset along each axis
  int vibrato = 10;          // direction changes over the whole shake (at least 1)
  float randomness = 90.0f;  // degrees, 0..180: how far a new direction strays from the reverse
                             // of the previous one (0 shakes back and forth on one line)
  bool snapping = false;     // positions rounded to whole units
  bool fadeOut = true;       // offsets shrink towards the end
  std::uint32_t seed = 0;    // 0: the next seed of the library's deterministic sequence
};

// Punch of a scale: it swings towards start + punch and back, and ends at the start scale.
struct PunchDef {
  Vector3 punch{0.0f};      // added to the start scale at the first swing
  float duration = 1.0f;    // seconds
  int vibrato = 10;         // oscillations over the whole punch; 0 swings out and back once
  float elasticity = 1.0f;  // 0..1: how far a swing goes back past the start, relative to the
                            // swing out
};

}  // namespace engine
