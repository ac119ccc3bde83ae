// The play button's one load per showing.
#include "game/ui/PlayButton.hpp"

#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"

namespace OrvelGames::UI {

using Systems::Orvel;
using Systems::Levels::LevelSystem;

void PlayButton::_StartFirstLevel() {
  if (!canEnter) return;
  canEnter = false;
  Orvel::GetSystem<LevelSystem>()->ConfigureAndLoadLevel();
}

}  // namespace OrvelGames::UI
