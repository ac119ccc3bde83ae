// SphereCollider: a sphere, given in the local space of its transform. Its world radius is
// the local radius times the largest component of the transform's lossy scale.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}

  // Centre of the sphere in local space.
  const Vector3& center() const { return localCenter; }
  void SetCenter(const Vector3& value);
  // Radius in local units.
  float radius() const { return localRadius; }
  void SetRadius(float value);

  Bounds bounds() const override;
  float worldRadius() const;

 private:
  Vector3 localCenter{0.0f};
  float localRadius = 0.5f;
};

}  // namespace engine
