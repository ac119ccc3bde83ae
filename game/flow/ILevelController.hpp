// ILevelController: what turns a level asset into a playable level: load it (after the
// previous controller's content), and the two content routines.
#pragma once

#include "engine/routine/Routine.hpp"
#include "game/flow/ILevel.hpp"

namespace OrvelGames::Systems::Levels {

class ILevelController {
 public:
  virtual ~ILevelController() = default;
  virtual void LoadLevel(ILevel* iLevel, ILevelController* iPreviousLevelController) = 0;
  virtual engine::Routine LoadLevelAssetsAndConfiguration() = 0;
  virtual engine::Routine UnLoadLevelAssetsAndConfiguration() = 0;
};

}  // namespace OrvelGames::Systems::Levels
