// IDespawnablePoolController: a pool controller that can return every clone it handed out.
#pragma once

namespace OrvelGames::Systems::InGamePoolSystem {

class IDespawnablePoolController {
 public:
  virtual ~IDespawnablePoolController() = default;
  virtual void DespawnAll() = 0;
};

}  // namespace OrvelGames::Systems::InGamePoolSystem
