// Bounds: an axis-aligned box given by its centre and half-size (extents).
#pragma once

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Stores a box as centre and half-size and works out its corners on demand. Both Encapsulate
// overloads go through the corners and rebuild the pair with FromMinMax, so centre and extents
// change together. A default box is the single point at the origin rather than an empty box, so
// growing one from it takes in the origin too.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }

  void Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
  }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }

  bool Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }

  // The world-space box that holds these local bounds after `transform`.
  Bounds Transformed(const glm::mat4& transform) const {
    const glm::vec3 c = glm::vec3(transform * glm::vec4(center, 1.0f));
    const glm::mat3 m = glm::mat3(transform);
    // Absolute columns add up the reach along each world axis: extents (1, 2, 0) turned 90 degrees
    // about z become (2, 1, 0).
    const glm::vec3 e = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y +
                        glm::abs(m[2]) * extents.z;
    return {c, e};
  }
};

}  // namespace engine
