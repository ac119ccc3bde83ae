// Asset load manager: releasing everything held.
#include "game/flow/AssetLoadManager.hpp"

namespace OrvelGames::Systems::AssetLoading {

// Releases the holders of both lists at once, then returns a task that frees unreferenced assets a
// frame later and completes with true. CurrentOperations is left as it is.
engine::Task<bool> AssetLoadManager::ReleaseAllLoadedAssets() {
  for (IReleaseableHolder* holder : OperationHolderDictionaryListAssetReferance) holder->ReleaseAll();
  for (IReleaseableHolder* holder : OperationHolderDictionaryListIEnumarable) holder->ReleaseAll();
  return engine::Task<bool>::Run([](engine::TaskState<bool>& state) -> engine::Routine {
    co_await engine::NextFrame{};
    engine::AssetStreaming::FreeUnreferencedAssets();
    state.Complete(true);
  });
}

// Releases the same holders but runs no freeing step and gives the caller nothing to wait for.
void AssetLoadManager::Reset() {
  for (IReleaseableHolder* holder : OperationHolderDictionaryListAssetReferance) holder->ReleaseAll();
  for (IReleaseableHolder* holder : OperationHolderDictionaryListIEnumarable) holder->ReleaseAll();
  // Cleared last, after each holder has released what it held.
  CurrentOperations.clear();
}

}  // namespace OrvelGames::Systems::AssetLoading
