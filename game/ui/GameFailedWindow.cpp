// The failed screen's retry button.
#include "game/ui/GameFailedWindow.hpp"

#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"

namespace OrvelGames::UI {

void GameFailedWindow::_RetryButton() {
  SetActiveBlocker(true);
  Systems::Orvel::GetSystem<Systems::Levels::LevelSystem>()->ConfigureAndLoadLevel();
}

}  // namespace OrvelGames::UI
