// The holders of loaded handles: one per kind of key, remembering each load so that it can be
// released alone or with all the others. A reference holder keys loads by asset reference and
// takes a reference once (a second load of a held reference is a duplicate key); a list holder
// keys them by the collection of keys or locations they were loaded with.
#pragma once

#include "engine/stream/AssetStreaming.hpp"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvelGames::Systems::AssetLoading {

// What the managers' holder lists keep: any holder can release all it holds.
class IReleaseableHolder {
 public:
  virtual ~IReleaseableHolder() = default;
  virtual void ReleaseAll() = 0;
};

template <class T>
class IReleaseableAsyncOperationHandleHolder : public IReleaseableHolder {
 public:
  virtual void ReleaseTargetAsset(const T& asset) = 0;
};

// TReference: an asset reference type (AssetReferenceMaterial, ...).
template <class TReference>
class AssetReferanceAsyncOperationHandleDictionaryHolder final : public IReleaseableAsyncOperationHandleHolder<TReference> {
 public:
  using Handle = decltype(std::declval<TReference&>().LoadAssetAsync());

  static AssetReferanceAsyncOperationHandleDictionaryHolder& Instance() {
    if (!instance) instance.reset(new AssetReferanceAsyncOperationHandleDictionaryHolder());
    return *instance;
  }
  static bool HasInstance() { return instance != nullptr; }
  // Forgets the instance (the managers' reset).
  static void DestroyInstance() { instance.reset(); }

  // Throws std::invalid_argument for a reference already held: it is loaded once until released.
  void AddNewOperationHandle(const TReference& assetReferance, const Handle& operationHandle) {
    const auto [at, added] = _allAsyncOperationDictionary.try_emplace(assetReferance.Key(), Entry{assetReferance, operationHandle});
    if (!added)
      throw std::invalid_argument("Duplicate key: the holder holds " + assetReferance.Key() + " already");
  }
  void ReleaseAll() override {
    for (auto& [key, entry] : _allAsyncOperationDictionary) {
      if (!entry.handle.IsValid()) continue;
      // The reference's load is this handle: releasing the reference releases it.
      entry.reference.ReleaseAsset();
      if (entry.handle.IsValid()) engine::AssetStreaming::Release(entry.handle);
    }
    _allAsyncOperationDictionary.clear();
  }
  void ReleaseTargetAsset(const TReference& assetReference) override {
    const auto at = _allAsyncOperationDictionary.find(assetReference.Key());
    if (at == _allAsyncOperationDictionary.end()) return;
    at->second.reference.ReleaseAsset();
    _allAsyncOperationDictionary.erase(at);
  }
  bool Holds(const TReference& assetReference) const { return _allAsyncOperationDictionary.contains(assetReference.Key()); }
  std::size_t Count() const { return _allAsyncOperationDictionary.size(); }

 private:
  struct Entry {
    TReference reference;
    Handle handle;
  };
  AssetReferanceAsyncOperationHandleDictionaryHolder() = default;
  inline static std::unique_ptr<AssetReferanceAsyncOperationHandleDictionaryHolder> instance;
  std::map<std::string, Entry> _allAsyncOperationDictionary;  // by the reference's key
};

// T: what the loads return (a list of assets or of locations); keyed by the keys or the
// locations the load was given, each collection held once until released.
template <class T>
class ListAssetReferanceAsyncOperationHandleDictionaryHolder final
    : public IReleaseableAsyncOperationHandleHolder<std::vector<std::string>> {
 public:
  using Handle = engine::AsyncOperationHandle<T>;

  static ListAssetReferanceAsyncOperationHandleDictionaryHolder& Instance() {
    if (!instance) instance.reset(new ListAssetReferanceAsyncOperationHandleDictionaryHolder());
    return *instance;
  }
  static bool HasInstance() { return instance != nullptr; }
  static void DestroyInstance() { instance.reset(); }

  // Throws std::invalid_argument for a collection already held.
  void AddNewOperationHandle(const std::vector<std::string>& keys, const Handle& operationHandle) {
    if (!_allAsyncOperationDictionary.try_emplace(keys, operationHandle).second)
      throw std::invalid_argument("Duplicate key: the holder holds " + Join(keys) + " already");
  }
  void ReleaseAll() override {
    for (auto& [keys, handle] : _allAsyncOperationDictionary)
      if (handle.IsValid()) engine::AssetStreaming::Release(handle);
    _allAsyncOperationDictionary.clear();
  }
  void ReleaseTargetAsset(const std::vector<std::string>& keys) override {
    const auto at = _allAsyncOperationDictionary.find(keys);
    if (at == _allAsyncOperationDictionary.end()) return;
    if (at->second.IsValid()) engine::AssetStreaming::Release(at->second);
    _allAsyncOperationDictionary.erase(at);
  }
  std::size_t Count() const { return _allAsyncOperationDictionary.size(); }

 private:
  ListAssetReferanceAsyncOperationHandleDictionaryHolder() = default;
  static std::string Join(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
    return "[" + text + "]";
  }
  inline static std::unique_ptr<ListAssetReferanceAsyncOperationHandleDictionaryHolder> instance;
  std::map<std::vector<std::string>, Handle> _allAsyncOperationDictionary;
};

}  // namespace OrvelGames::Systems::AssetLoading
