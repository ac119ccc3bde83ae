// Level progress, the choice of level and controller, and the level events.
#include "game/flow/LevelSystem.hpp"

#include <typeinfo>

#include "engine/core/Log.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace OrvelGames::Systems::Levels {

using EventSystem::EventManager;

// A missing list counts as empty, which lets the loops and range checks below work without a null
// test of their own. The count is signed, so LevelCount() - 1 is -1 for an empty list instead of a
// huge number.
std::int32_t LevelSystem::LevelCount() const {
  return allLeves == nullptr ? 0 : static_cast<std::int32_t>(allLeves->Levels.size());
}

LevelSystem::~LevelSystem() { EventManager::UnregisterHandler<&LevelSystem::OnGameWon>(this); }

void LevelSystem::SetDefaults() {
  BaseSystem<LevelSystem>::SetDefaults();
  // Places are zero-based, so a new player starts on the second entry, the same one play loops
  // back to. In a list of two or more, winning never leads to entry 0; it takes an explicit set.
  currentLevelNumber = 1;
  highestLevelNumber = 1;
}

void LevelSystem::Initialize() {
  BaseSystem<LevelSystem>::Initialize();
  EventManager::RegisterHandler<&LevelSystem::OnGameWon>(this);
}

void LevelSystem::DeInitialize() {
  StopAllRoutines();
  EventManager::UnregisterHandler<&LevelSystem::OnGameWon>(this);
  BaseSystem<LevelSystem>::DeInitialize();
}

void LevelSystem::OnGameWon(const GameStates::Events::GameWonEvent&) { IncreaseLevel(); }

void LevelSystem::IncreaseLevel() {
  // A list of fewer than two entries has no entry 1 to loop to: play stays on entry 0.
  const std::int32_t loop = LevelCount() > LOOP_LEVEL_INDEX ? LOOP_LEVEL_INDEX : 0;
  // With five entries, place 3 moves to 4 and place 4 returns to 1. The >= also brings back a
  // place beyond the end, such as 9 after the list was shortened.
  if (currentLevelNumber >= LevelCount() - 1) {
    currentLevelNumber = loop;
  } else {
    ++currentLevelNumber;
  }
  ++highestLevelNumber;
}

void LevelSystem::SetCurrentLevelNumberViaID(const std::string& levelId) {
  // An unknown id leaves -1 behind, which the next SetLevel reports and replaces with its fallback
  // place.
  currentLevelNumber = -1;
  for (std::int32_t i = 0; i < LevelCount(); ++i) {
    const auto& level = allLeves->Levels[static_cast<std::size_t>(i)];
    if (level && level->ID() == levelId) {
      currentLevelNumber = i;
      return;
    }
  }
}

void LevelSystem::ConfigureAndLoadLevel() {
  // The order matters: the controller is chosen by the class that the current level names, and
  // LoadLevel passes on what both steps stored.
  SetLevel();
  SetLevelContoller();
  LoadLevel();
}

void LevelSystem::SetLevel() {
  if (allLeves == nullptr || currentLevelNumber < 0 || currentLevelNumber >= LevelCount()) {
    engine::Log::Error("CurrentLevel number is out of index of AllLevels.");
    // A list of fewer than two entries falls back to its only entry, if it has one.
    currentLevelNumber = LevelCount() > LOOP_LEVEL_INDEX ? LOOP_LEVEL_INDEX : 0;
    // The replaced number is kept, so later calls start from a valid place. With one entry the
    // test is 1 > 0 and gives entry 0; with none it is 0 > 0 and the level becomes null.
    currentLevel = LevelCount() > currentLevelNumber
                       ? allLeves->Levels[static_cast<std::size_t>(currentLevelNumber)].get()
                       : nullptr;
    return;
  }
  currentLevel = allLeves->Levels[static_cast<std::size_t>(currentLevelNumber)].get();
}

const std::vector<ILevelController*>& LevelSystem::levelControllers() {
  // A flag, not an empty vector, marks the search as done, so finding nothing is remembered too.
  // Controllers added or activated later are not noticed.
  if (!controllersFound) {
    controllersFound = true;
    _levelControllers = GetComponentsInChildren<ILevelController>(false);
  }
  return _levelControllers;
}

void LevelSystem::SetLevelContoller() {
  // The old controller is saved before the field is cleared, because LoadLevel hands it to the new
  // one along with the level. It is null on the first load, and equals the new one when both
  // levels use the same class.
  previousLevelController = currentLevelController;
  currentLevelController = nullptr;
  if (currentLevel == nullptr || !currentLevel->LevelControllerType()) return;
  for (ILevelController* controller : levelControllers()) {
    // typeid of the dereferenced pointer gives the object's actual class, and the match is exact:
    // a controller derived from the wanted class is not taken.
    if (std::type_index(typeid(*controller)) == *currentLevel->LevelControllerType()) {
      currentLevelController = controller;
      return;
    }
  }
}

void LevelSystem::LoadLevel() {
  // With no matching controller nothing is loaded, and this step logs nothing.
  if (currentLevelController != nullptr) currentLevelController->LoadLevel(currentLevel, previousLevelController);
}

void LevelSystem::LevelLoaded(ILevel* level, void* levelRef) {
  EventExtensions::Send(Events::LevelLoadedEvent::Create(level, levelRef));
}

void LevelSystem::LevelUnLoaded() { EventExtensions::Send(Events::LevelUnloadedEvent::Create()); }

}  // namespace OrvelGames::Systems::Levels
