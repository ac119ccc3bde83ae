// SceneManager: the build list of scenes (path -> builder), synchronous and background
// loading (additive or single), background unloading, the active scene, the persistent
// scene for objects that survive scene changes, and load / unload notifications.
// A synchronous load appears at the start of the next frame; a background load is done
// after at least one frame.
#pragma once

#include "engine/core/Scene.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct SceneBuild {
  std::string path;                      // e.g. "Scenes/Game.scene"
  std::function<void(Scene)> build;      // makes the scene's objects
};

// Progress of a background load or unload.
class AsyncOperation {
 public:
  bool isDone() const { return done; }
  float progress() const { return progressValue; }
  Scene scene() const { return target; }
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  friend class SceneManagerState;
  void Complete();
  bool done = false;
  float progressValue = 0.0f;
  Scene target;
  std::vector<std::function<void(AsyncOperation&)>> completed;
};

using SceneListenerId = int;

class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneBuild> scenes);
  // True when a scene of the build list has this path or bare name ("Game" for "Scenes/Game.scene").
  static bool IsValid(std::string_view pathOrName);
  static int sceneCountInBuildSettings();

  // Queues the load; the scene appears at the start of the next frame. Returns its handle.
  static Scene LoadScene(std::string_view pathOrName, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view pathOrName,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static Scene GetSceneByPath(std::string_view path);
  static int sceneCount();  // loaded scenes, the persistent one excluded
  static Scene GetSceneAt(int index);
  // The scene of objects that survive scene changes.
  static Scene persistentScene();
  static void MoveGameObjectToScene(GameObject& object, Scene scene);

  static SceneListenerId AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener);
  static SceneListenerId AddSceneUnloaded(std::function<void(Scene)> listener);
  static SceneListenerId AddActiveSceneChanged(std::function<void(Scene, Scene)> listener);
  static void RemoveListener(SceneListenerId id);
};

}  // namespace engine
