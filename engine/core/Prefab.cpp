// Prefab registry and instantiation.
#include "engine/core/Prefab.hpp"

#include "engine/core/Engine.hpp"

#include <memory>

namespace engine {
namespace {

// Keeps prefabs by name and builds object trees from them. Each prefab sits in its own allocation,
// and std::less<> lets Find look up a string_view without making a string.
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& registry() {
  static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;
  return prefabs;
}

}  // namespace

const Prefab& PrefabRegistry::Register(std::string name, std::function<void(GameObject&)> build) {
  // The map copies the name as its key here, so it can be moved below. Registering a name again
  // refills the same Prefab, so earlier references see the new builder.
  auto& slot = registry()[name];
  if (!slot) slot = std::make_unique<Prefab>();
  slot->name = std::move(name);
  slot->build = std::move(build);
  return *slot;
}

const Prefab* PrefabRegistry::Find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second.get();
}

void PrefabRegistry::Clear() { registry().clear(); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  Engine::BuildScope scope;
  GameObject* root = GameObject::Create(prefab.name);
  if (prefab.build) prefab.build(*root);
  // Parented after the build, so worldPositionStays applies to the pose the builder set.
  if (parent != nullptr) root->transform().SetParent(parent, worldPositionStays);
  return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  // Outlasts the scope of the inner call, so the pose is set before the tree wakes.
  Engine::BuildScope scope;
  GameObject* root = Instantiate(prefab, parent, false);
  root->transform().SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace engine
