// Collider registration with the physics world.
#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

// Ties a collider's enabled state to its registration with the physics world. The body pointer is
// set only while registered, so a setter called before that just stores its value, which
// PhysicsWorld::Add reads later.
Collider::Collider(Shape kind) : shape(kind) {}

void Collider::SetIsTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  if (body != nullptr) Engine::Instance().Get<PhysicsWorld>().TriggerChanged(*this);
}

void Collider::SetReportsContacts(bool value) {
  if (contacts == value) return;
  contacts = value;
  if (body != nullptr) Engine::Instance().Get<PhysicsWorld>().ContactsChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { Engine::Instance().Get<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  // Null here if the world's destructor has already let go of this collider.
  if (body == nullptr) return;
  if (PhysicsWorld* world = Engine::Instance().Find<PhysicsWorld>()) world->Remove(*this);
}

void Collider::ShapeChanged() {
  // Only sets flags; the next sync resizes the shape, so several changes in between cost one
  // update.
  if (body != nullptr) Engine::Instance().Get<PhysicsWorld>().ShapeChanged(*this);
}

}  // namespace engine
