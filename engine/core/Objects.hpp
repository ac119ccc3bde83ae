// Global operations on objects: destruction, look-ups by type and tag, survival of scene
// changes.
#pragma once

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <string_view>
#include <vector>

namespace engine {

// Destroys at the end of the frame (children go with their parent).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys now.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Moves a root object into the persistent scene.
void DontDestroyOnLoad(GameObject* object);

// First component of type T on an active object (or any object with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : Engine::Instance().AllObjects()) {
    if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

// Calls `visit` with each component of type T, in FindObjectsOfType's order, without
// collecting them (so without allocating). `visit` must not create or destroy objects.
template <class T, class Visit>
void ForEachObjectOfType(Visit visit, bool includeInactive = false) {
  for (GameObject* go : Engine::Instance().AllObjects()) {
    if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
    go->ForEachComponent<T>(visit);
  }
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> result;
  ForEachObjectOfType<T>([&result](T& found) { result.push_back(&found); }, includeInactive);
  return result;
}

// First active object with the tag.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
// First active root-level or nested object with the name.
GameObject* Find(std::string_view name);

}  // namespace engine
