// ILevelSystem: the player's progress through the level list and the loading of the level
// at that place.
#pragma once

#include <cstdint>
#include <string>

#include "game/flow/BaseLevel.hpp"
#include "game/flow/ILevelController.hpp"

namespace OrvelGames::Systems::Levels {

class ILevelSystem {
 public:
  virtual ~ILevelSystem() = default;
  virtual const Data::AllLevels* AllLevels() const = 0;
  virtual std::int32_t CurrentLevelNumber() const = 0;
  virtual void SetCurrentLevelNumber(std::int32_t value) = 0;
  virtual std::int32_t HighestLevelNumber() const = 0;
  virtual ILevel* CurrentLevel() const = 0;
  virtual ILevelController* CurrentLevelController() const = 0;
  virtual bool IsLevelReady() const = 0;
  virtual void SetLevelIndex(std::int32_t levelIndex) = 0;
  virtual void SetCurrentLevelNumberViaID(const std::string& levelId) = 0;
  virtual void ConfigureAndLoadLevel() = 0;
  virtual void LevelLoaded(ILevel* level, void* levelRef) = 0;
  virtual void LevelUnLoaded() = 0;
};

}  // namespace OrvelGames::Systems::Levels
