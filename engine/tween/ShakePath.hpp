// ShakePath: the offsets of a position shake, drawn from a seed. The path visits `vibrato`
// points and comes home: the first in a random direction, each next one roughly opposite to
// the last (turned by up to `randomness` degrees), at full strength or fading towards the end.
// The segment the path is on is kept apart (ShakeSegment), beside the tween's other hot data:
// an offset within a segment reads nothing else.
#pragma once

#include "engine/math/Math.hpp"

#include <cstdint>
#include <random>

namespace engine {

// Where a shake path is: it runs from `from` to `to` in segment `index` of `points` + 1.
// Plain data (no initialisers), so that it can share storage with other kinds' data.
struct ShakeSegment {
  int index;  // -1: not drawn yet
  int points;
  Vector3 from;
  Vector3 to;
};

class ShakePath {
 public:
  // Starts the path over; `at` becomes its segment, before the first.
  void Reset(const Vector3& strength, int vibrato, float randomness, bool fadeOut,
             std::uint32_t seed, ShakeSegment& at);
  // Offset at fraction u of the shake (clamped to [0, 1]) on the path whose segment is `at`;
  // zero at both ends. Moving forward costs O(1) per pass; moving backwards replays the path
  // from its seed.
  Vector3 Offset(float u, ShakeSegment& at);

 private:
  void Walk(int segment, ShakeSegment& at);
  void Rewind(ShakeSegment& at);
  void Advance(ShakeSegment& at);
  Vector3 NextDirection();
  float Uniform();

  Vector3 strength{0.0f};
  float randomness = 0.0f;
  bool fadeOut = false;
  std::uint32_t seed = 1;

  std::minstd_rand random;
  Vector3 direction{0.0f};
};

// Offset of a scale punch at fraction u in [0, 1]: swings of decaying size towards `punch` and
// (scaled by elasticity) away from it; zero at both ends.
Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float u);

}  // namespace engine
