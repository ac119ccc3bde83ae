// Global object operations.
#include "engine/core/Objects.hpp"

#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneManagerState.hpp"

namespace engine {

// Guards the engine's destroy calls and searches its object list. Null or already destroyed
// objects are ignored by the destroy functions, so callers need not check first. The searches walk
// AllObjects in its order and skip destroyed and inactive objects.
void Destroy(GameObject* object) {
  if (object != nullptr && !object->IsDestroyed()) Engine::Instance().QueueDestroy(*object);
}
void Destroy(Component* component) {
  if (component != nullptr && !component->IsDestroyed()) Engine::Instance().QueueDestroy(*component);
}
void DestroyImmediate(GameObject* object) {
  if (object != nullptr && !object->IsDestroyed()) Engine::Instance().DestroyNow(*object);
}
void DestroyImmediate(Component* component) {
  if (component != nullptr && !component->IsDestroyed()) Engine::Instance().DestroyNow(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // A nested object takes its whole tree along, since the move is made on its root.
  GameObject& root = object->transform().root().gameObject();
  SceneManager::MoveGameObjectToScene(root, SceneManager::persistentScene());
}

GameObject* FindWithTag(std::string_view tag) {
  for (GameObject* go : Engine::Instance().AllObjects()) {
    // The walk up the parents comes last, so it runs only for objects whose tag matches.
    if (!go->IsDestroyed() && go->CompareTag(tag) && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> result;
  for (GameObject* go : Engine::Instance().AllObjects()) {
    if (!go->IsDestroyed() && go->CompareTag(tag) && go->activeInHierarchy()) result.push_back(go);
  }
  return result;
}

GameObject* Find(std::string_view name) {
  for (GameObject* go : Engine::Instance().AllObjects()) {
    // The whole name must match; a path such as "A/B" is not split.
    if (!go->IsDestroyed() && go->name() == name && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

}  // namespace engine
