// Asset load system: the wait for all operations.
#include "game/flow/AssetLoadSystem.hpp"

namespace OrvelGames::Systems::AssetLoading {

engine::Task<bool> AssetLoadSystem::WaitTillAllCurrentOperationsFinish() {
  return engine::Task<bool>::Run([](engine::TaskState<bool>& state) -> engine::Routine {
    while (SceneLoadManager::HasOperations()) co_await engine::NextFrame{};
    while (AssetLoadManager::HasOperations()) co_await engine::NextFrame{};
    state.Complete(true);
  });
}

}  // namespace OrvelGames::Systems::AssetLoading
