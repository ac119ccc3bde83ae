// GameWonWindow: the won screen, shown in the won state. Its next button loads the level
// the level system has advanced to.
#pragma once

#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::UI {

class GameWonWindow : public Systems::Windows::BaseWindow {
 public:
  // Blocks the window's raycasts, then asks the level system for the next level.
  void _NextButton();
};

}  // namespace OrvelGames::UI
