// ShakePath: the offsets of a position shake, drawn from a seed. The path visits `vibrato`
// points and comes home: the first in a random direction, each next one roughly opposite to
// the last (turned by up to `randomness` degrees), at full strength or fading towards the end.
#pragma once

#include "engine/math/Math.hpp"

#include <cstdint>
#include <random>

namespace engine {

class ShakePath {
 public:
  void Reset(const Vector3& strength, int vibrato, float randomness, bool fadeOut,
             std::uint32_t seed);
  // Offset at fraction u of the shake (clamped to [0, 1]); zero at both ends. Moving forward
  // costs O(1) per pass; moving backwards replays the path from its seed.
  Vector3 Offset(float u);

 private:
  void Rewind();
  void Advance();
  Vector3 NextDirection();
  float Uniform();

  Vector3 strength{0.0f};
  int points = 1;
  float randomness = 0.0f;
  bool fadeOut = false;
  std::uint32_t seed = 1;

  std::minstd_rand random;
  int segment = -1;  // the path runs from `from` to `to` in this segment
  Vector3 direction{0.0f};
  Vector3 from{0.0f};
  Vector3 to{0.0f};
};

// Offset of a scale punch at fraction u in [0, 1]: swings of decaying size towards `punch` and
// (scaled by elasticity) away from it; zero at both ends.
Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float u);

}  // namespace engine
