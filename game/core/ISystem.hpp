// ISystem: the start-up and shut-down hooks every system implements.
#pragma once

namespace OrvelGames::Systems {

class ISystem {
 public:
  virtual ~ISystem() = default;
  virtual void Initialize() = 0;
  virtual void DeInitialize() = 0;
};

}  // namespace OrvelGames::Systems
