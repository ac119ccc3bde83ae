// The won screen's next button.
#include "game/ui/GameWonWindow.hpp"

#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"

namespace OrvelGames::UI {

// Clears the press flag before each showing, so the next button, which sets it before loading,
// works again when the window returns.
void GameWonWindow::OnPreAppear() {
  BaseWindow::OnPreAppear();
  nextPressed = false;
}

void GameWonWindow::_NextButton() {
  SetBlocksRaycasts(true);
  if (nextPressed) return;
  nextPressed = true;
  Systems::Orvel::GetSystem<Systems::Levels::LevelSystem>()->ConfigureAndLoadLevel();
}

}  // namespace OrvelGames::UI
