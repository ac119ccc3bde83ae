// Snapshots of a transform's pose, optionally with its direction vectors, that can be kept
// and passed around without a reference to the transform. Plain values.
#pragma once

#include "engine/math/Geometry.hpp"
#include "engine/math/Math.hpp"

namespace OrvelGames::Utility::HelperClasses {

// Holds a pose as position, rotation and scale, and hands it out by const reference. The two
// classes after it each contain such a pose and add directions to it: one a single ray, the other
// up, right and forward vectors. None has setters, so a snapshot changes only when a whole object
// is assigned over it. Rays given to a constructor pass through MakeRay, while the three separate
// vectors are stored as they come.
class TransformData {
 public:
  TransformData() = default;
  TransformData(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale)
      : position(position), rotation(rotation), scale(scale) {}

  const engine::Vector3& Position() const { return position; }
  const engine::Quaternion& Rotation() const { return rotation; }
  const engine::Vector3& Scale() const { return scale; }

 private:
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 scale{1.0f};
};

class TransformDataWithDirection {
 public:
  TransformDataWithDirection() = default;
  // Every ray is kept with its direction normalised.
  TransformDataWithDirection(const HelperClasses::TransformData& transformData,
                             const engine::Ray& ray)
      : transformData(transformData), ray(MakeRay(ray.origin, ray.direction)) {}
  // The ray starts at the pose's position and points along forwardVector (normalised).
  TransformDataWithDirection(const HelperClasses::TransformData& transformData,
                             engine::Vector3 forwardVector)
      : transformData(transformData), ray(MakeRay(transformData.Position(), forwardVector)) {}
  // The origin comes from the ray, so it may differ from the pose's position.
  TransformDataWithDirection(engine::Vector3 position, engine::Quaternion rotation,
                             engine::Vector3 localScale, const engine::Ray& ray)
      : transformData(position, rotation, localScale), ray(MakeRay(ray.origin, ray.direction)) {}
  // Uses `position` for both the pose and the ray's origin, so the two agree.
  TransformDataWithDirection(engine::Vector3 position, engine::Quaternion rotation,
                             engine::Vector3 localScale, engine::Vector3 forwardVector)
      : transformData(position, rotation, localScale), ray(MakeRay(position, forwardVector)) {}

  // This accessor has the same name as the class it returns and hides it in this scope, which is
  // why the type is written with HelperClasses:: here.
  const HelperClasses::TransformData& TransformData() const { return transformData; }
  const engine::Ray& Ray() const { return ray; }

  // A ray whose direction has length 1 (zero stays zero).
  static engine::Ray MakeRay(engine::Vector3 origin, engine::Vector3 direction) {
    // Lengths up to 1e-5 count as zero, which keeps the division away from tiny divisors. A
    // direction of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    const float length = glm::length(direction);
    return {origin, length > 1e-5f ? direction / length : engine::Vector3(0.0f)};
  }

 private:
  HelperClasses::TransformData transformData;
  engine::Ray ray;
};

class TransformDataWithDirections {
 public:
  TransformDataWithDirections() = default;
  // The vectors are neither normalised nor compared with the rotation; a caller that needs unit or
  // matching axes must pass them that way.
  TransformDataWithDirections(const HelperClasses::TransformData& transformData, engine::Vector3 up,
                              engine::Vector3 right, engine::Vector3 forward)
      : transformData(transformData), up(up), right(right), forward(forward) {}
  TransformDataWithDirections(engine::Vector3 position, engine::Quaternion rotation,
                              engine::Vector3 localScale, engine::Vector3 up, engine::Vector3 right,
                              engine::Vector3 forward)
      : transformData(position, rotation, localScale), up(up), right(right), forward(forward) {}

  const HelperClasses::TransformData& TransformData() const { return transformData; }
  const engine::Vector3& Up() const { return up; }
  const engine::Vector3& Right() const { return right; }
  const engine::Vector3& Forward() const { return forward; }

 private:
  HelperClasses::TransformData transformData;
  engine::Vector3 up{0.0f, 1.0f, 0.0f};
  engine::Vector3 right{1.0f, 0.0f, 0.0f};
  engine::Vector3 forward{0.0f, 0.0f, 1.0f};
};

}  // namespace OrvelGames::Utility::HelperClasses
