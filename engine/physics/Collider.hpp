// Collider: the base of the shapes that take part in trigger contacts and physics queries.
// A collider is in the physics world while it is active and enabled; it follows its
// transform (position, rotation, lossy scale). Tag and layer are those of its game object.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Geometry.hpp"

namespace engine {

class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
 public:
  // A trigger reports enter / exit with every collider it touches, provided one of the two
  // has a Rigidbody on its object or an ancestor; colliders of the same Rigidbody never
  // report each other.
  bool isTrigger() const { return trigger; }
  void SetIsTrigger(bool value);
  // A collider that reports no contacts only answers queries (ray casts, overlaps): it never
  // pairs with any other collider, so it costs the contact passes nothing. Set it before
  // the collider is enabled.
  bool reportsContacts() const { return contacts; }
  void SetReportsContacts(bool value);

  // World-space axis-aligned bounds of the shape at the transform's current pose.
  virtual Bounds bounds() const = 0;

  // The Rigidbody on this object or its nearest ancestor that has one; null for scenery.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  enum class Shape { Box, Sphere };
  explicit Collider(Shape shape);
  // Subclasses call this when a shape parameter (center, size, radius) changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  Shape shape;
  bool trigger = false;
  bool contacts = true;
  PhysicsBody* body = nullptr;  // set while registered with the physics world
};

}  // namespace engine
