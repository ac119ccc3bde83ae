// A new level asset's controller class; the provided controllers are resolvable by name.
#include "game/flow/BaseLevel.hpp"

#include "game/flow/BonusLevelController.hpp"
#include "game/flow/CustomLevelController.hpp"
#include "game/flow/DefaultLevelController.hpp"

namespace OrvelGames::Systems::Levels::Data {
namespace {

ClassTypeReference DefaultControllerReference() {
  // A function-local static runs its initializer once, on the first call, so the three classes are
  // registered when the first level is constructed and later levels skip it.
  static const bool registered = [] {
    ClassTypeReference::Register<LevelController::DefaultLevelController>();
    ClassTypeReference::Register<LevelController::BonusLevelController>();
    ClassTypeReference::Register<OrvelGames::Levels::CustomLevelController>();
    return true;
  }();
  (void)registered;
  return ClassTypeReference::Of<LevelController::DefaultLevelController>();
}

}  // namespace

// Derived assets start here too: a BonusLevelData also refers to DefaultLevelController until its
// levelControllerType is set to another class.
BaseLevel::BaseLevel() : levelControllerType(DefaultControllerReference()) {}

}  // namespace OrvelGames::Systems::Levels::Data
