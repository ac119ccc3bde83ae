// GameFailedWindow: the failed screen, shown in the failed state. Its retry button loads the
// level the level system holds (the same one).
#pragma once

#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::UI {

class GameFailedWindow : public Systems::Windows::BaseWindow {
 public:
  // Switches the blocker on, then asks the level system to load the level again.
  void _RetryButton();
};

}  // namespace OrvelGames::UI
