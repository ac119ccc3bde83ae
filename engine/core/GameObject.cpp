// GameObject: creation, activation and the hierarchy bookkeeping shared with Transform.
#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneManagerState.hpp"

namespace engine {

// Creates scene nodes and tells the engine when their effective activity changes. An object is
// active only if it and all its ancestors have their flag set, so SetActive and OnParentChanged
// both work out whether that combined state changes before they call OnActivated or OnDeactivated.
// Root order is kept by the scene manager, not here.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
  ownTransform = std::make_unique<Transform>(*this);
}

GameObject::~GameObject() {
  // Components go first, while the transform they may still use exists.
  components.clear();
  ownTransform.reset();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto* object = new GameObject(std::move(name));
  Engine::Instance().RegisterObject(*object);
  if (parent != nullptr) object->ownTransform->SetParent(parent, false);
  return object;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = ownTransform.get(); t != nullptr; t = t->parent()) {
    if (!t->gameObject().isActiveSelf) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (isActiveSelf == value || destroyed) return;
  const Transform* parent = ownTransform->parent();
  const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
  isActiveSelf = value;
  // Under an inactive parent the object was inactive and stays so; only its flag changes.
  if (!parentActive) return;
  if (value) {
    Engine::Instance().OnActivated(*this);
  } else {
    Engine::Instance().OnDeactivated(*this);
  }
}

int GameObject::sceneHandle() const {
  const Transform* t = ownTransform.get();
  while (t->parent() != nullptr) t = t->parent();
  return t->gameObject().scene;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner = this;
  // Taken before the move empties the pointer; the component itself does not move.
  Component& c = *component;
  components.push_back(std::move(component));
  Engine::Instance().OnComponentAdded(c);
}

void GameObject::RemoveComponent(Component* component) {
  for (auto it = components.begin(); it != components.end(); ++it) {
    if (it->get() == component) {
      components.erase(it);
      return;
    }
  }
}

void GameObject::OnParentChanged(Transform* oldParent) {
  auto& scenes = Engine::Instance().scenes();
  Transform* newParent = ownTransform->parent();
  if (oldParent == nullptr) {
    scenes.RemoveRoot(*this);
  }
  if (newParent == nullptr) {
    // The transform already has its new parent, so the scene comes from the old parent's root.
    const int handle = oldParent != nullptr ? oldParent->gameObject().sceneHandle() : scene;
    scenes.AddRoot(*this, handle);
  }
  if (destroyed) return;
  // Rebuilt from the old parent: moving an active object from an active parent to an inactive one
  // gives true, then false, so OnDeactivated runs.
  const bool wasActive = isActiveSelf && (oldParent == nullptr || oldParent->gameObject().activeInHierarchy());
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) {
    if (nowActive) {
      Engine::Instance().OnActivated(*this);
    } else {
      Engine::Instance().OnDeactivated(*this);
    }
  }
}

int GameObject::RootSiblingIndex() const { return Engine::Instance().scenes().RootIndex(*this); }

void GameObject::SetRootSiblingIndex(int index) { Engine::Instance().scenes().SetRootIndex(*this, index); }

}  // namespace engine
