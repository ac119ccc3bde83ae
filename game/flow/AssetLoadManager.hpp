// AssetLoadManager: assets loaded through the streaming library by reference, by keys or by
// locations, and location queries, as awaitable tasks with per-frame progress. Every load is
// remembered by a holder for its kind of key, so it can be released alone or with the rest;
// a reference is held once (a second load of a held reference fails and its new handle is
// released). Process-wide state, main thread only.
#pragma once

#include "game/flow/AsyncOperationHandleHolders.hpp"
#include "game/flow/SceneLoadManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/stream/AssetReference.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace OrvelGames::Systems::AssetLoading {

class AssetLoadManager {
 public:
  inline static std::vector<std::shared_ptr<engine::StreamOperationBase>> CurrentOperations;
  inline static std::vector<IReleaseableHolder*> OperationHolderDictionaryListAssetReferance;
  inline static std::vector<IReleaseableHolder*> OperationHolderDictionaryListIEnumarable;

  // TReference: AssetReferenceMaterial, AssetReferenceAtlas, a ComponentReference<T>...
  template <class TReference>
  static auto LoadAssetAsync(TReference assetReference, PercentageAction percentageAction = {}) {
    using Holder = AssetReferanceAsyncOperationHandleDictionaryHolder<TReference>;
    using Result = std::remove_cvref_t<decltype(assetReference.LoadAssetAsync().Result())>;
    // A reference loaded already hands back its own handle: the failure must not release it.
    const bool ownHandle = !assetReference.IsValid();
    auto handle = assetReference.LoadAssetAsync();
    return Track<Result>(handle, percentageAction, ownHandle, [assetReference, handle] {
      if (!Holder::HasInstance()) OperationHolderDictionaryListAssetReferance.push_back(&Holder::Instance());
      Holder::Instance().AddNewOperationHandle(assetReference, handle);
    });
  }
  template <class T>
  static engine::Task<std::vector<std::shared_ptr<T>>> LoadAssetAsync(const std::vector<std::string>& keys,
                                                                      engine::MergeMode mergeMode,
                                                                      PercentageAction percentageAction = {}) {
    return TrackList(engine::AssetStreaming::LoadAssetsAsync<T>(keys, mergeMode), keys, percentageAction);
  }
  template <class T>
  static engine::Task<std::vector<std::shared_ptr<T>>> LoadAssetsFromLocationsAsync(
      const std::vector<engine::ResourceLocation>& locations, PercentageAction percentageAction = {}) {
    std::vector<std::string> key;
    for (const auto& location : locations) key.push_back(location.location);
    return TrackList(engine::AssetStreaming::LoadAssetsAsync<T>(locations), key, percentageAction);
  }
  static engine::Task<std::vector<engine::ResourceLocation>> LoadResourceLocationsAsync(
      const std::vector<std::string>& keys, engine::MergeMode mergeMode, const std::string& type,
      PercentageAction percentageAction = {}) {
    return TrackList(engine::AssetStreaming::LoadResourceLocationsAsync(keys, mergeMode, type), keys, percentageAction);
  }

  // Releases every held load, then, a frame later, has the library free what nothing
  // references (without waiting for that).
  static engine::Task<bool> ReleaseAllLoadedAssets();
  static bool HasOperations() { return !CurrentOperations.empty(); }
  // Releases everything and forgets the holders (tests).
  static void Reset();

 private:
  // Appends the handle to the operations, reports progress each frame, registers the load
  // with `hold` once done and completes with its result. A failed load or a hold that throws
  // (a duplicate key) fails the task and releases the handle if the load made it.
  template <class Result, class Handle, class Hold>
  static engine::Task<Result> Track(Handle handle, PercentageAction percentageAction, bool ownHandle, Hold hold) {
    CurrentOperations.push_back(handle.op());
    return engine::Task<Result>::Run([handle, percentageAction, ownHandle, hold](engine::TaskState<Result>& state) mutable -> engine::Routine {
      while (!handle.IsDone()) {
        if (percentageAction) percentageAction(handle.CompletionFraction());
        co_await engine::NextFrame{};
      }
      std::erase(CurrentOperations, handle.op());
      if (handle.Status() != engine::AsyncOperationStatus::Succeeded) {
        state.Fail(std::make_exception_ptr(std::runtime_error(handle.FailureReason())));
        if (ownHandle && handle.IsValid()) engine::AssetStreaming::Release(handle);
        co_return;
      }
      try {
        hold();
        state.Complete(handle.Result());
      } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
        if (ownHandle && handle.IsValid()) engine::AssetStreaming::Release(handle);
        state.Fail(std::current_exception());
      }
    });
  }
  template <class T>
  static engine::Task<T> TrackList(engine::AsyncOperationHandle<T> handle, const std::vector<std::string>& keys,
                                   PercentageAction percentageAction) {
    using Holder = ListAssetReferanceAsyncOperationHandleDictionaryHolder<T>;
    return Track<T>(handle, percentageAction, true, [keys, handle] {
      if (!Holder::HasInstance()) OperationHolderDictionaryListIEnumarable.push_back(&Holder::Instance());
      Holder::Instance().AddNewOperationHandle(keys, handle);
    });
  }
};

}  // namespace OrvelGames::Systems::AssetLoading
