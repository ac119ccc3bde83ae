// Bounds: an axis-aligned box given by its centre and half-size (extents).
#pragma once

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Stores the box as centre and half-size and goes through its corners to grow it. A default box is
// a real point at the origin, not an empty one: encapsulating (2, 0, 0) gives centre (1, 0, 0) and
// extents (1, 0, 0), so start from the first point instead.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }

  void Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
  }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }

  // The boxes meet only if their intervals meet on all three axes; boxes that just touch count.
  bool Intersects(const Bounds& o) const {
    const glm::vec3 a = min(), c = max(), d = o.min(), e = o.max();
    return a.x <= e.x && c.x >= d.x && a.y <= e.y && c.y >= d.y && a.z <= e.z && c.z >= d.z;
  }

  bool Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }

  // The world-space box that holds these local bounds after `transform`.
  Bounds Transformed(const glm::mat4& transform) const {
    const glm::vec3 c = glm::vec3(transform * glm::vec4(center, 1.0f));
    const glm::mat3 m = glm::mat3(transform);
    // Each column is where a local axis ends up, and the absolute values add up the farthest any
    // corner reaches. Extents (1, 1, 1) turned 45 degrees about z become about (1.414, 1.414, 1).
    const glm::vec3 e = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y +
                        glm::abs(m[2]) * extents.z;
    return {c, e};
  }
};

}  // namespace engine
