// Component: the small part of the lifecycle that lives on the component itself.
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

// Forwards the shared properties to the owning game object, and enabling and routines to the
// engine; owner starts out null, so it must be set before any of the forwarded properties is used.
Component::Component() : Object("Component") {}

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name(); }
void Component::SetName(std::string value) { owner->SetName(std::move(value)); }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(std::string_view value) const { return owner->CompareTag(value); }

void Component::SetEnabled(bool value) { Engine::Instance().SetComponentEnabled(*this, value); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // DestroyNow stops the routines and sets destroyed before OnDestroy, so a routine started from
  // OnDestroy would have nothing left to stop it.
  if (destroyed) return {};
  return Engine::Instance().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle.scheduler != nullptr) handle.scheduler->Stop(handle);
}

void Component::StopAllRoutines() { Engine::Instance().routines().StopAllOf(this); }

}  // namespace engine
