// Scene load manager: the load, the unload and the batch unload of additive scenes.
#include "game/flow/SceneLoadManager.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <vector>

namespace OrvelGames::Systems::AssetLoading {
namespace {

using engine::AsyncOperationHandle;
using engine::NextFrame;
using engine::Routine;
using engine::SceneInstance;
using engine::Task;
using engine::TaskState;

// Reports the fraction each frame until the operation is done; never for the done state.
template <class T>
Routine Report(AsyncOperationHandle<T> handle, PercentageAction percentageAction) {
  while (!handle.IsDone()) {
    if (percentageAction) percentageAction(handle.CompletionFraction());
    co_await NextFrame{};
  }
}

}  // namespace

void SceneLoadManager::Reset() {
  // Only the records are dropped. A load still running is not stopped and would add its scene to
  // the map when it succeeds.
  _loadedSceneDictionary.clear();
  _currentOperations.clear();
}

Task<SceneInstance> SceneLoadManager::TryLoadSceneAsync(const std::string& assetKey, engine::LoadSceneMode sceneMode,
                                                        PercentageAction percentageAction) {
  // A key whose unload is still running is refused as well, since it stays in both maps until that
  // unload ends.
  if (_loadedSceneDictionary.contains(assetKey) || _currentOperations.contains(assetKey)) {
    engine::Log::Warning("Tried to load, loaded scene!");
    return Task<SceneInstance>::FromResult(SceneInstance{});
  }
  const AsyncOperationHandle<SceneInstance> handle =
      engine::AssetStreaming::LoadSceneAsync(assetKey, sceneMode, true, 100);
  // The operation is recorded before the routine is started, so a second request for the key is
  // refused from here on, and the routine's own erase cannot come before the entry exists.
  _currentOperations[assetKey] = handle;
  return Task<SceneInstance>::Run([assetKey, sceneMode, handle, percentageAction](TaskState<SceneInstance>& state) -> Routine {
    const engine::RoutineHandle reporting = engine::StreamScheduler::RunRoutine(Report(handle, percentageAction));
    // Report ends only once the handle is done, so waiting for it is also the wait for the load
    // itself, even when no progress callback was given.
    co_await reporting;
    if (handle.Status() == engine::AsyncOperationStatus::Succeeded) {
      // A Single load replaces the scenes that were open, so their records go before the new one
      // is added. This happens on success only; a failed load leaves the records alone.
      if (sceneMode == engine::LoadSceneMode::Single) _loadedSceneDictionary.clear();
      _loadedSceneDictionary[assetKey] = handle.Result();
    } else {
      engine::Log::Error("Failed to load scene with key: {}", assetKey);
    }
    // The key is released on success and failure alike, before the task completes, so code resumed
    // by the result can request the same scene again.
    _currentOperations.erase(assetKey);
    state.Complete(handle.IsValid() ? handle.Result() : SceneInstance{});
  });
}

Task<bool> SceneLoadManager::UnloadSceneAsync(const std::string& assetKey, PercentageAction percentageAction) {
  const auto loaded = _loadedSceneDictionary.find(assetKey);
  // The size counts only scenes loaded through this class; a scene opened by other means does not
  // make the last recorded one removable.
  if (loaded == _loadedSceneDictionary.end() || _loadedSceneDictionary.size() == 1) return Task<bool>::FromResult(false);
  const AsyncOperationHandle<SceneInstance> handle = engine::AssetStreaming::UnloadSceneAsync(loaded->second, true);
  _currentOperations[assetKey] = handle;
  return Task<bool>::Run([assetKey, handle, percentageAction](TaskState<bool>& state) -> Routine {
    const engine::RoutineHandle reporting = engine::StreamScheduler::RunRoutine(Report(handle, percentageAction));
    co_await reporting;
    // Both records last until the operation is done, so IsLoaded stays true while the scene is
    // being unloaded.
    _currentOperations.erase(assetKey);
    _loadedSceneDictionary.erase(assetKey);
    state.Complete(handle.Status() == engine::AsyncOperationStatus::Succeeded);
  });
}

Task<bool> SceneLoadManager::UnloadAllAdditiveScenesAsync(const std::string& exceptKey, PercentageAction percentageAction) {
  // The keys are copied first because each unload erases from the dictionary, which must not
  // change under a loop over it.
  std::vector<std::string> keys;
  for (const auto& [key, scene] : _loadedSceneDictionary)
    if (key != exceptKey) keys.push_back(key);
  // The scenes that will go: all those listed, but the last one when nothing else would stay.
  const std::size_t n = std::max<std::size_t>(1, keys.size() == _loadedSceneDictionary.size() ? keys.size() - 1 : keys.size());
  // With three scenes loaded and none excepted, keys holds 3 and n is 2: half of the first unload
  // reports 0.25, half of the second 0.75, and the third is refused without reporting. The minimum
  // of 1 keeps the division valid when only one scene is loaded.
  return Task<bool>::Run([keys, n, percentageAction](TaskState<bool>& state) -> Routine {
    bool any = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // The i-th scene's fraction x is the batch's (i + x) / n.
      const auto combined = [i, n, percentageAction](float x) {
        if (percentageAction) percentageAction((static_cast<float>(i) + x) / static_cast<float>(n));
      };
      const Task<bool> unloading = UnloadSceneAsync(keys[i], combined);
      // Each unload ends before the next begins, so the dictionary's size is up to date when
      // UnloadSceneAsync tests for the last scene.
      co_await unloading.Wait();
      // One success is enough for true; the refusal of the last scene does not turn the result
      // back to false.
      any = unloading.Result() || any;
    }
    state.Complete(any);
  });
}

}  // namespace OrvelGames::Systems::AssetLoading
