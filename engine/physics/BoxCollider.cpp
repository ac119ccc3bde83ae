// Box collider parameters and bounds.
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

// Keeps the box's local parameters; a change marks the registered shape stale, while bounds are
// computed on demand.
void BoxCollider::SetCenter(const Vector3& value) {
  localCenter = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
  localSize = value;
  ShapeChanged();
}

Bounds BoxCollider::bounds() const {
  // Negative sizes are allowed: (-2, 4, 6) gives half extents (1, 2, 3).
  return Bounds{localCenter, glm::abs(localSize) * 0.5f}.Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
