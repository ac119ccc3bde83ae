// The two halves of the loading sequence. A window destroyed while it is waited for ends
// the wait.
#include "game/ui/ILoadingApperable.hpp"

namespace OrvelGames::Systems::Windows::Loading {

engine::Routine ILoadingApperable::AppearLoading(LoadingWindow* loadingWindow, LoadingType loadingType) {
  if (loadingWindow == nullptr || (loadingType != LoadingType::InAndOut && loadingType != LoadingType::InOnly)) {
    co_return;
  }
  const engine::Ref<LoadingWindow> window(loadingWindow);
  loadingWindow->Appear();
  co_await engine::WaitUntil{[window] { return !window || window->IsVisible(); }};
}

engine::Routine ILoadingApperable::DisappearLoading(LoadingWindow* loadingWindow, LoadingType loadingType) {
  if (loadingWindow == nullptr || (loadingType != LoadingType::InAndOut && loadingType != LoadingType::OutOnly)) {
    co_return;
  }
  const engine::Ref<LoadingWindow> window(loadingWindow);
  loadingWindow->Disappear(std::nullopt, std::nullopt, false);
  co_await engine::WaitUntil{[window] { return !window || !window->IsVisible(); }};
}

}  // namespace OrvelGames::Systems::Windows::Loading
