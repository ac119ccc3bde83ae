// GameWonWindow: the won screen, shown in the won state. Its next button loads the level
// the level system has advanced to.
#pragma once

#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::UI {

class GameWonWindow : public Systems::Windows::BaseWindow {
 public:
  // Blocks the window's raycasts, then asks the level system for the next level. Only the
  // first press of each showing loads: a second would start a second load over the first.
  void _NextButton();

 protected:
  void OnPreAppear() override;

 private:
  bool nextPressed = false;
};

}  // namespace OrvelGames::UI
