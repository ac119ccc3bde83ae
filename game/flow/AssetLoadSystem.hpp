// AssetLoadSystem: the framework's face of asset and scene streaming. Scenes load and unload
// by key, assets load by reference, by keys or by locations, each as an awaitable task with an
// optional progress callback; every load is remembered so it can be released one by one or
// all at once; and a task waits until no load is in flight. The work is SceneLoadManager's
// and AssetLoadManager's; the system has no per-frame behaviour of its own.
#pragma once

#include "game/core/BaseSystem.hpp"
#include "game/flow/AssetLoadManager.hpp"
#include "game/flow/SceneLoadManager.hpp"

#include <string>
#include <vector>

namespace OrvelGames::Systems::AssetLoading {

class AssetLoadSystem : public BaseSystem<AssetLoadSystem> {
 public:
  engine::Task<engine::SceneInstance> LoadSceneAsync(const std::string& assetKey, engine::LoadSceneMode sceneMode,
                                                     PercentageAction percentageAction = {}) {
    return SceneLoadManager::TryLoadSceneAsync(assetKey, sceneMode, std::move(percentageAction));
  }
  engine::Task<bool> UnloadSceneAsync(const std::string& assetKey, PercentageAction percentageAction = {}) {
    return SceneLoadManager::UnloadSceneAsync(assetKey, std::move(percentageAction));
  }
  engine::Task<bool> UnloadAllAddtiveScenesAsync(PercentageAction percentageAction = {}) {
    return SceneLoadManager::UnloadAllAdditiveScenesAsync({}, std::move(percentageAction));
  }

  template <class TReference>
  auto LoadAssetAsync(const TReference& assetReference, PercentageAction percentageAction = {}) {
    return AssetLoadManager::LoadAssetAsync(assetReference, std::move(percentageAction));
  }
  template <class T>
  engine::Task<std::vector<std::shared_ptr<T>>> LoadAssetAsync(const std::vector<std::string>& keys,
                                                               engine::MergeMode mergeMode,
                                                               PercentageAction percentageAction = {}) {
    return AssetLoadManager::LoadAssetAsync<T>(keys, mergeMode, std::move(percentageAction));
  }
  template <class T>
  engine::Task<std::vector<std::shared_ptr<T>>> LoadAssetsFromLocationsAsync(
      const std::vector<engine::ResourceLocation>& locations, PercentageAction percentageAction = {}) {
    return AssetLoadManager::LoadAssetsFromLocationsAsync<T>(locations, std::move(percentageAction));
  }
  engine::Task<std::vector<engine::ResourceLocation>> LoadResourceLocationsAsync(
      const std::vector<std::string>& keys, engine::MergeMode mergeMode, const std::string& type,
      PercentageAction percentageAction = {}) {
    return AssetLoadManager::LoadResourceLocationsAsync(keys, mergeMode, type, std::move(percentageAction));
  }
  engine::Task<std::vector<engine::ResourceLocation>> LoadResourceLocationsAsync(
      const engine::AssetReference& assetReference, const std::string& type, PercentageAction percentageAction = {}) {
    return AssetLoadManager::LoadResourceLocationsAsync({assetReference.Key()}, engine::MergeMode::UseFirst,
                                                        type, std::move(percentageAction));
  }

  // Releases one held reference; nothing for a reference never loaded.
  template <class TReference>
  void ReleaseLoadedTargetAsset(const TReference& asset) {
    using Holder = AssetReferanceAsyncOperationHandleDictionaryHolder<TReference>;
    if (Holder::HasInstance()) Holder::Instance().ReleaseTargetAsset(asset);
  }
  // Releases the load made with these keys (or locations); T is what it returned.
  template <class T>
  void ReleaseLoadedTargetAssets(const std::vector<std::string>& keys) {
    using Holder = ListAssetReferanceAsyncOperationHandleDictionaryHolder<T>;
    if (Holder::HasInstance()) Holder::Instance().ReleaseTargetAsset(keys);
  }
  engine::Task<bool> ReleaseAllLoadedAssets() { return AssetLoadManager::ReleaseAllLoadedAssets(); }
  // Done once the scene manager's operations, then the asset manager's, have all finished.
  engine::Task<bool> WaitTillAllCurrentOperationsFinish();
};

}  // namespace OrvelGames::Systems::AssetLoading
