// The points of a straight body spline (along local z) bent round a quarter circle in the
// body's plane, turning towards +x: the shape a vehicle's body takes in a corner.
#pragma once

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

namespace bench {

inline std::vector<glm::vec3> CornerShape(const std::vector<glm::vec3>& rest, float radius) {
  std::vector<glm::vec3> out;
  const float start = rest.front().z;
  for (const glm::vec3& p : rest) {
    const float a = (p.z - start) / radius;
    out.push_back({rest.front().x + radius - radius * std::cos(a), rest.front().y, start + radius * std::sin(a)});
  }
  return out;
}

}  // namespace bench
