// AssetStreaming: the asset-streaming library. Assets and scenes are found by key (or label)
// and by location in the AssetCatalog; loads complete over frames, reading at most
// BYTES_PER_FRAME of each file per frame, and report their completion fraction. Loaded assets
// are cached by location and reference-counted: every successful load holds a reference to
// what it loaded until its handle is released; FreeUnreferencedAssets frees what no handle and
// no one else references any more. All on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/stream/AssetCatalog.hpp"
#include "engine/stream/AsyncOperationHandle.hpp"
#include "engine/stream/StreamedAssets.hpp"

namespace engine {

// A scene that a load brought in.
struct SceneInstance {
  Scene scene;
  bool operator==(const SceneInstance&) const = default;
};

class AssetStreaming {
 public:
  static constexpr std::size_t BYTES_PER_FRAME = 64 * 1024;

  static void SetCatalog(AssetCatalog catalog);
  static const AssetCatalog& catalog();

  // The asset with that key (the first of its type the key names).
  template <class T>
  static AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const std::string& key);
  // Every asset of T's type that the keys name, merged by `mode`.
  template <class T>
  static AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(const std::vector<std::string>& keys,
                                                                               MergeMode mode);
  template <class T>
  static AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(std::vector<ResourceLocation> locations);
  // The locations the keys name (of `type`, when given); takes one frame.
  static AsyncOperationHandle<std::vector<ResourceLocation>> LoadResourceLocationsAsync(
      const std::vector<std::string>& keys, MergeMode mode, const std::string& type = {});

  // The scene the key names in the catalogue (or a scene of the build list by path or name).
  // `priority` orders nothing here: one scene loads at a time in the scene manager anyway.
  static AsyncOperationHandle<SceneInstance> LoadSceneAsync(const std::string& key, LoadSceneMode mode,
                                                            bool activateOnLoad = true, int priority = 100);
  static AsyncOperationHandle<SceneInstance> UnloadSceneAsync(const SceneInstance& scene, bool autoReleaseHandle = true);

  // Gives back what the handle's operation holds and invalidates it; false (and a warning)
  // for a handle that is empty or already released.
  template <class T>
  static bool Release(AsyncOperationHandle<T>& handle) {
    return ReleaseOperation(handle.op().get());
  }
  // Frees, at the next frame, every cached asset that no handle and no one else holds (a
  // texture's device copy, made when it was drawn, is freed with it).
  // The operation's result is how many were freed.
  static AsyncOperationHandle<int> FreeUnreferencedAssets();

  static std::size_t cachedAssetCount();
  // Handles holding the asset cached for this location.
  static int referenceCount(const std::string& location);
  // Forgets the catalogue and the cache (tests and shut-down).
  static void Reset();

 private:
  using Decoder = std::function<std::shared_ptr<void>(const std::string& bytes, const ResourceLocation& where)>;
  static void StartLoad(std::shared_ptr<StreamOperationBase> op, std::vector<ResourceLocation> where,
                        std::string_view type, Decoder decode, std::function<void(std::vector<std::shared_ptr<void>>&)> finish);
  static bool ReleaseOperation(StreamOperationBase* op);
  static void Fail(StreamOperationBase& op, std::string why);

  template <class T>
  static Decoder DecoderOf() {
    if constexpr (requires(const std::string& b, const ResourceLocation& w) { StreamedAsset<T>::Decode(b, w); }) {
      return [](const std::string& bytes, const ResourceLocation& where) -> std::shared_ptr<void> {
        return std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(
            std::shared_ptr<T>(StreamedAsset<T>::Decode(bytes, where))));
      };
    } else {
      return {};
    }
  }
};

template <class T>
AsyncOperationHandle<std::vector<std::shared_ptr<T>>> AssetStreaming::LoadAssetsAsync(std::vector<ResourceLocation> locations) {
  auto op = std::make_shared<StreamOperation<std::vector<std::shared_ptr<T>>>>();
  StartLoad(op, std::move(locations), StreamedAsset<T>::TYPE, DecoderOf<T>(), [op = op.get()](auto& loaded) {
    for (auto& asset : loaded) op->result.push_back(std::static_pointer_cast<T>(asset));
  });
  return AsyncOperationHandle<std::vector<std::shared_ptr<T>>>(op);
}

template <class T>
AsyncOperationHandle<std::vector<std::shared_ptr<T>>> AssetStreaming::LoadAssetsAsync(const std::vector<std::string>& keys,
                                                                                      MergeMode mode) {
  return LoadAssetsAsync<T>(catalog().Locate(keys, mode, StreamedAsset<T>::TYPE));
}

template <class T>
AsyncOperationHandle<std::shared_ptr<T>> AssetStreaming::LoadAssetAsync(const std::string& key) {
  auto op = std::make_shared<StreamOperation<std::shared_ptr<T>>>();
  std::vector<ResourceLocation> where = catalog().Locate({key}, MergeMode::UseFirst, StreamedAsset<T>::TYPE);
  if (where.size() > 1) where.resize(1);
  if (where.empty()) where.push_back({key, {}, {}, {}});  // fails as an unknown key
  StartLoad(op, std::move(where), StreamedAsset<T>::TYPE, DecoderOf<T>(), [op = op.get()](auto& loaded) {
    if (!loaded.empty()) op->result = std::static_pointer_cast<T>(loaded.front());
  });
  return AsyncOperationHandle<std::shared_ptr<T>>(op);
}

}  // namespace engine
