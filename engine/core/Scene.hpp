// Scene: a handle to a loaded scene. Unload listeners still read it; after them the handle is
// invalid (no name, no path, not loaded).
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

struct Scene {
  int handle = -1;

  bool IsValid() const;
  bool isLoaded() const;
  const std::string& path() const;
  const std::string& name() const;
  int buildIndex() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;
  bool operator==(const Scene&) const = default;
};

}  // namespace engine
