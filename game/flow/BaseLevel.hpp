// The level assets: BaseLevel (id and controller class), LevelData (the content template
// and the four camera margins) and BonusLevelData; AllLevels is the ordered list.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Prefab.hpp"
#include "engine/math/Math.hpp"
#include "game/flow/ClassTypeReference.hpp"
#include "game/flow/ILevel.hpp"

namespace OrvelGames::Systems::Levels::Data {

class BaseLevel : public ILevel {
 public:
  // Resolved when set; a new asset refers to DefaultLevelController.
  ClassTypeReference levelControllerType;
  std::string id;

  BaseLevel();

  std::optional<std::type_index> LevelControllerType() const override { return levelControllerType.Type(); }
  const std::string& ID() const override { return id; }
  void SetID(std::string value) override { id = std::move(value); }
};

class LevelData : public BaseLevel {
 public:
  // The level's content, with a CustomLevelController at its root; made for every play.
  const engine::Prefab* LevelController = nullptr;
  engine::Vector3 TopRightMargin{0.0f};
  engine::Vector3 TopLeftMargin{0.0f};
  engine::Vector3 BottomRightMargin{0.0f};
  engine::Vector3 BottomLeftMargin{0.0f};
};

class BonusLevelData : public BaseLevel {};

// Entry 0 is never reached by normal progress: play starts at entry 1.
class AllLevels {
 public:
  std::vector<std::shared_ptr<BaseLevel>> Levels;
};

}  // namespace OrvelGames::Systems::Levels::Data
