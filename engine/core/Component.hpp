// Component: behaviour attached to a game object. Lifecycle, as the engine calls it:
//
//   Awake      once, when the object is first active (at once for AddComponent on an active
//              object; after the whole tree is built for scenes and prefabs, in execution order)
//   OnEnable   after Awake, and whenever the component becomes active and enabled again
//   Start      once, at the start of the next update phase, before the first Update
//   Update / LateUpdate   every frame while active and enabled, in execution order
//   OnDisable  when disabled, deactivated or destroyed; deactivation also stops its routines
//   OnDestroy  when destroyed (only if Awake ran)
//
// Execution order is a per-class integer (`static constexpr int ExecutionOrder = -999;`),
// default 0; ties run in creation order.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/routine/Routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  static constexpr int ExecutionOrder = 0;

  ~Component() override;

  GameObject& gameObject() const { return *owner; }
  Transform& transform() const;
  const std::string& name() const override;
  void SetName(std::string value) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return isEnabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return isEnabledState; }
  int executionOrder() const { return order; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component();

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner = nullptr;
  int order = 0;
  bool isEnabled = true;
  bool isEnabledState = false;  // OnEnable ran and OnDisable has not
  bool awoken = false;
  bool started = false;
  bool startQueued = false;
  bool awaitingBuild = false;  // created inside a build scope, woken when it ends
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  bool destroyed = false;
};

}  // namespace engine
