// Sphere collider parameters and bounds.
#include "engine/physics/SphereCollider.hpp"

#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the sphere in local space and works out its world radius and bounds afresh on each call.
void SphereCollider::SetCenter(const Vector3& value) {
  localCenter = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  localRadius = value;
  ShapeChanged();
}

float SphereCollider::worldRadius() const {
  // The absolute value lets a mirrored axis count by its size: radius 0.5 under scale (1, -3, 2)
  // gives 1.5.
  const Vector3 scale = glm::abs(transform().lossyScale());
  return std::abs(localRadius) * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::bounds() const { return {transform().TransformPoint(localCenter), Vector3(worldRadius())}; }

}  // namespace engine
