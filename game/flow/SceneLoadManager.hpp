// SceneLoadManager: scenes loaded and unloaded by key through the streaming library, as
// awaitable tasks with per-frame progress. It remembers the scenes it loaded and the
// operations in flight; a key that is loaded or in flight is not loaded again, and the only
// loaded scene is never unloaded. Process-wide state, main thread only.
#pragma once

#include "engine/core/Scene.hpp"
#include "engine/stream/AssetStreaming.hpp"
#include "engine/stream/Task.hpp"

#include <functional>
#include <map>
#include <string>

namespace OrvelGames::Systems::AssetLoading {

// Called once per frame with a running operation's completion fraction (0 to 1).
using PercentageAction = std::function<void(float)>;

class SceneLoadManager {
 public:
  // The loaded scene, or an empty instance (after the warning "Tried to load, loaded scene!")
  // for a key already loaded or in flight.
  static engine::Task<engine::SceneInstance> TryLoadSceneAsync(const std::string& assetKey, engine::LoadSceneMode sceneMode,
                                                               PercentageAction percentageAction = {});
  // True when the scene was unloaded; false at once for a key not loaded or the only scene.
  static engine::Task<bool> UnloadSceneAsync(const std::string& assetKey, PercentageAction percentageAction = {});
  // Unloads every loaded scene but `exceptKey`, one after another, keeping the last one; the
  // progress is one fraction rising from 0 to 1 across the whole batch.
  static engine::Task<bool> UnloadAllAdditiveScenesAsync(const std::string& exceptKey = {},
                                                         PercentageAction percentageAction = {});

  static bool HasOperations() { return !_currentOperations.empty(); }
  static bool IsLoaded(const std::string& assetKey) { return _loadedSceneDictionary.contains(assetKey); }
  static std::size_t LoadedCount() { return _loadedSceneDictionary.size(); }
  // Forgets every scene and operation (tests).
  static void Reset();

 private:
  inline static std::map<std::string, engine::SceneInstance> _loadedSceneDictionary;
  inline static std::map<std::string, engine::AsyncOperationHandle<engine::SceneInstance>> _currentOperations;
};

}  // namespace OrvelGames::Systems::AssetLoading
