// BoxCollider: an oriented box, given in the local space of its transform.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}

  // Centre of the box in local space.
  const Vector3& center() const { return localCenter; }
  void SetCenter(const Vector3& value);
  // Edge lengths in local space (before the transform's scale).
  const Vector3& size() const { return localSize; }
  void SetSize(const Vector3& value);

  Bounds bounds() const override;

 private:
  Vector3 localCenter{0.0f};
  Vector3 localSize{1.0f};
};

}  // namespace engine
