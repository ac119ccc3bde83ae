// Rigidbody: tells the physics world when attached bodies must be looked up again.
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = Engine::Instance().Find<PhysicsWorld>()) world->RigidbodiesChanged();
}

void Rigidbody::OnDestroy() {
  if (PhysicsWorld* world = Engine::Instance().Find<PhysicsWorld>()) world->RigidbodiesChanged();
}

}  // namespace engine
