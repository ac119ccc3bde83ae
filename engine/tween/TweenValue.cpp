// Interpolation and distance of packed tween values.
#include "engine/tween/TweenValue.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Blends and measures packed values, treating quaternions as rotations and the rest as plain
// vectors. Packing stores x, y, z, w but the glm constructor takes w first, hence the reordering
// here.
glm::dquat ToQuaternion(const PackedValue& p) { return {p.w, p.x, p.y, p.z}; }

}  // namespace

PackedValue Interpolate(TweenValueType type, const PackedValue& from, const PackedValue& to,
                        double t) {
  if (type == TweenValueType::Quaternion) {
    const glm::dquat q = glm::slerp(ToQuaternion(from), ToQuaternion(to), t);
    return {q.x, q.y, q.z, q.w};
  }
  return from + (to - from) * t;
}

double Distance(TweenValueType type, const PackedValue& from, const PackedValue& to) {
  switch (type) {
    case TweenValueType::Float:
    case TweenValueType::Double:
      return std::abs(to.x - from.x);
    case TweenValueType::Quaternion: {
      // q and -q are the same rotation, so the absolute value gives the shorter angle; rounding
      // can push the dot just above 1, where acos returns NaN. A dot of 0.5 gives 2 * 60 = 120
      // degrees.
      const double d = std::abs(glm::dot(ToQuaternion(from), ToQuaternion(to)));
      return glm::degrees(2.0 * std::acos(std::min(d, 1.0)));
    }
    default:
      return glm::length(to - from);
  }
}

}  // namespace engine
