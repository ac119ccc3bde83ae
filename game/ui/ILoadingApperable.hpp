// ILoadingApperable: the loading sequence of the parts that run loads (the scene system and
// the level controllers). Both halves wait for the loading window to settle; an absent
// window, or a loading type without that half, finishes at once.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "game/ui/LoadingType.hpp"
#include "game/ui/LoadingWindow.hpp"

namespace OrvelGames::Systems::Windows::Loading {

class ILoadingApperable {
 public:
  virtual ~ILoadingApperable() = default;

  // With InAndOut or InOnly: appear, then wait until the window is visible.
  virtual engine::Routine AppearLoadingWindow(LoadingWindow* loadingWindow, LoadingType loadingType) {
    return AppearLoading(loadingWindow, loadingType);
  }
  // With InAndOut or OutOnly: disappear (staying active), then wait until it is hidden.
  virtual engine::Routine DisappearLoadingWindow(LoadingWindow* loadingWindow, LoadingType loadingType) {
    return DisappearLoading(loadingWindow, loadingType);
  }

  static engine::Routine AppearLoading(LoadingWindow* loadingWindow, LoadingType loadingType);
  static engine::Routine DisappearLoading(LoadingWindow* loadingWindow, LoadingType loadingType);
};

}  // namespace OrvelGames::Systems::Windows::Loading
