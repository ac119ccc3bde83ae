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
  explicit AssetReference(std::string key) : referenceKey(std::move(key)) {}
  virtual ~AssetReference() = default;

  const std::string& Key() const { return referenceKey; }
  // A reference may name an asset only if one of its type has that key in the catalogue.
  virtual bool KeyIsValid() const = 0;
  bool operator<(const AssetReference& other) const { return referenceKey < other.referenceKey; }

 private:
  std::string referenceKey;
};

template <class T>
class AssetReferenceT : public AssetReference {
 public:
  using AssetReference::AssetReference;

  bool KeyIsValid() const override {
    return !AssetStreaming::catalog().Locate({Key()}, MergeMode::UseFirst, StreamedAsset<T>::TYPE).empty();
  }
  // Loads the asset; a reference loads once until released: a second load logs an error and
  // returns the first load's handle.
  AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync() {
    if (state->handle.IsValid()) {
      Log::Error("The asset reference {} is loaded already; its load is Handle()", Key());
      return state->handle;
    }
    state->handle = AssetStreaming::LoadAssetAsync<T>(Key());
    return state->handle;
  }
  // Releases the load, if one is held.
  void ReleaseAsset() {
    if (!state->handle.IsValid()) return;
    AssetStreaming::Release(state->handle);
    state->handle = {};
  }
  const AsyncOperationHandle<std::shared_ptr<T>>& Handle() const { return state->handle; }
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
