// AssetReference: a serialisable reference to one catalogue asset by its key, which loads the
// asset, keeps the load's handle and releases it. Copies of a reference share that state, so
// a reference held by a component and by a holder is one reference. AssetReferenceT<T>
// restricts it to assets of T's type.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/stream/AssetStreaming.hpp"

namespace engine {

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string key) : runtimeKey(std::move(key)) {}
  virtual ~AssetReference() = default;

  const std::string& RuntimeKey() const { return runtimeKey; }
  // A reference may name an asset only if one of its type has that key in the catalogue.
  virtual bool RuntimeKeyIsValid() const = 0;
  bool operator<(const AssetReference& other) const { return runtimeKey < other.runtimeKey; }

 private:
  std::string runtimeKey;
};

template <class T>
class AssetReferenceT : public AssetReference {
 public:
  using AssetReference::AssetReference;

  bool RuntimeKeyIsValid() const override {
    return !AssetStreaming::catalog().Locate({RuntimeKey()}, MergeMode::UseFirst, StreamedAsset<T>::TYPE).empty();
  }
  // Loads the asset; a reference loads once until released: a second load logs an error and
  // returns the first load's handle.
  AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync() {
    if (state->handle.IsValid()) {
      Log::Error("Attempting to load AssetReference that has already been loaded. Handle is exposed through "
                 "getter OperationHandle");
      return state->handle;
    }
    state->handle = AssetStreaming::LoadAssetAsync<T>(RuntimeKey());
    return state->handle;
  }
  // Releases the load, if one is held.
  void ReleaseAsset() {
    if (!state->handle.IsValid()) return;
    AssetStreaming::Release(state->handle);
    state->handle = {};
  }
  const AsyncOperationHandle<std::shared_ptr<T>>& OperationHandle() const { return state->handle; }
  bool IsValid() const { return state->handle.IsValid(); }
  // The loaded asset, null until its load is done.
  std::shared_ptr<T> Asset() const {
    return state->handle.IsValid() && state->handle.IsDone() ? state->handle.Result() : nullptr;
  }

 private:
  struct State {
    AsyncOperationHandle<std::shared_ptr<T>> handle;
  };
  std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace engine
