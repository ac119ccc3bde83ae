// LevelSystem: the player's place in the level list (currentLevelNumber, the entry to load
// next) and how far they have come (highestLevelNumber, never wrapping). A won game
// advances both at once; after the last entry play returns to entry 1. The level at the
// current place is loaded by the first controller below this system's object whose class is
// the level's controller class.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "game/core/BaseSystem.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/flow/ILevelSystem.hpp"
#include "game/persistence/SavedAs.hpp"

namespace OrvelGames::Systems::Levels {

class LevelSystem : public BaseSystem<LevelSystem>, public ILevelSystem {
 public:
  static constexpr int ExecutionOrder = -10;
  static constexpr std::int32_t LOOP_LEVEL_INDEX = 1;

  // The level list; set by the scene.
  const Data::AllLevels* allLeves = nullptr;

  const Data::AllLevels* AllLevels() const override { return allLeves; }
  std::int32_t CurrentLevelNumber() const override { return currentLevelNumber; }
  void SetCurrentLevelNumber(std::int32_t value) override { currentLevelNumber = value; }
  std::int32_t HighestLevelNumber() const override { return highestLevelNumber; }
  ILevel* CurrentLevel() const override { return currentLevel; }
  ILevelController* CurrentLevelController() const override { return currentLevelController; }
  bool IsLevelReady() const override { return false; }
  void SetLevelIndex(std::int32_t levelIndex) override { currentLevelNumber = levelIndex; }
  // The index of the first entry with that id, or -1.
  void SetCurrentLevelNumberViaID(const std::string& levelId) override;
  void ConfigureAndLoadLevel() override;
  void LevelLoaded(ILevel* level, void* levelRef) override;
  void LevelUnLoaded() override;

  // The next entry (entry 1 after the last one) and one level more reached.
  void IncreaseLevel();

  // The three steps of ConfigureAndLoadLevel.
  virtual void SetLevel();
  void SetLevelContoller();
  void LoadLevel();

  // Destroyed while the game shuts down, a system skips DeInitialize: its handlers must
  // not outlive it.
  ~LevelSystem() override;

  void SetDefaults() override;
  void Initialize() override;
  void DeInitialize() override;

  void OnGameWon(const GameStates::Events::GameWonEvent& e);

  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Level.CurrentLevelNumber", &LevelSystem::currentLevelNumber},
                      SavedAs{"Orvel.Level.HighestLevelNumber", &LevelSystem::highestLevelNumber}};
  }

 private:
  // Found once, on first use, among the active objects from this one down.
  const std::vector<ILevelController*>& levelControllers();
  std::int32_t LevelCount() const;

  std::int32_t currentLevelNumber = 1;
  std::int32_t highestLevelNumber = 1;
  bool controllersFound = false;
  std::vector<ILevelController*> _levelControllers;
  ILevelController* currentLevelController = nullptr;
  ILevelController* previousLevelController = nullptr;
  ILevel* currentLevel = nullptr;
};

}  // namespace OrvelGames::Systems::Levels
