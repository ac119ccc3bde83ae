// Prefabs: named templates. A prefab is a builder that configures a fresh root object (its
// components, fields and children); Instantiate runs it inside a build scope, so the new
// tree wakes in execution order once it is complete. There is no cloning of live objects.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};

// The table of prefabs by name; content registers them once at start.
class PrefabRegistry {
 public:
  static const Prefab& Register(std::string name, std::function<void(GameObject&)> build);
  // Null when no prefab has that name.
  static const Prefab* Find(std::string_view name);
  static void Clear();
};

// Builds the prefab under `parent`. With worldPositionStays the pose the builder gave the root
// is a world pose; otherwise it is local to the parent.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
