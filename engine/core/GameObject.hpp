// GameObject: a named node of the scene with a tag, a layer, an active flag, a Transform and
// the components it owns. Create one with GameObject::Create or Instantiate; destroy it with
// Destroy (end of frame) or DestroyImmediate. Interface queries (GetComponent of a base or an
// interface type) work through dynamic_cast.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class GameObject final : public Object {
 public:
  // A new active object at the root of the active scene, or under `parent` (local pose zero).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  Transform& transform() { return *ownTransform; }
  const Transform& transform() const { return *ownTransform; }

  const std::string& tag() const { return objectTag; }
  void SetTag(std::string value) { objectTag = std::move(value); }
  bool CompareTag(std::string_view value) const { return objectTag == value; }
  int layer() const { return objectLayer; }
  void SetLayer(int value) { objectLayer = value; }

  bool activeSelf() const { return isActiveSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Handle of the scene this object belongs to (that of its root).
  int sceneHandle() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->order = T::ExecutionOrder;
    raw->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    raw->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (c->destroyed) continue;
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    ForEachComponent<T>([&result](T& found) { result.push_back(&found); });
    return result;
  }
  // Calls `visit` with each of GetComponents<T>() without collecting them.
  template <class T, class Visit>
  void ForEachComponent(Visit visit) const {
    for (const auto& c : components) {
      if (c->destroyed) continue;
      if (auto* found = dynamic_cast<T*>(c.get())) visit(*found);
    }
  }
  // This object first, then its children depth-first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : ownTransform->GetChildren()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> result;
    CollectInChildren(result, includeInactive);
    return result;
  }
  // The same into `out`, replacing what it held and reusing its room.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = ownTransform.get(); t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

  // Used by Transform and the engine; not for game code.
  void OnParentChanged(Transform* oldParent);
  int RootSiblingIndex() const;
  void SetRootSiblingIndex(int index);
  void SetSceneHandle(int handle) { scene = handle; }
  int ownSceneHandle() const { return scene; }
  void RemoveComponent(Component* component);

 private:
  friend class Engine;
  explicit GameObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components) {
      if (c->destroyed) continue;
      if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    }
    for (const Transform* child : ownTransform->GetChildren()) {
      child->gameObject().CollectInChildren(out, includeInactive);
    }
  }

  void Attach(std::unique_ptr<Component> component);

  std::unique_ptr<Transform> ownTransform;
  std::vector<std::unique_ptr<Component>> components;
  std::string objectTag = "Untagged";
  int objectLayer = 0;
  int scene = -1;
  bool isActiveSelf = true;
  bool destroyed = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
