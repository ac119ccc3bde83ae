// ILevel: a level asset as the level system sees it: its id and the class of the level
// controller that loads it (none when the stored class name did not resolve).
#pragma once

#include <optional>
#include <string>
#include <typeindex>

namespace OrvelGames::Systems::Levels {

class ILevel {
 public:
  virtual ~ILevel() = default;
  virtual std::optional<std::type_index> LevelControllerType() const = 0;
  virtual const std::string& ID() const = 0;
  virtual void SetID(std::string value) = 0;
};

}  // namespace OrvelGames::Systems::Levels
