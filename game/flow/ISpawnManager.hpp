// ISpawnManager<T>: what makes and removes a level's content from its asset;
// LevelDataSpawnController is the scene component kind the default level controller finds.
#pragma once

#include "engine/core/Component.hpp"
#include "game/flow/BaseLevel.hpp"

namespace OrvelGames::Systems::Levels::Managers {

template <class T>
class ISpawnManager {
 public:
  virtual ~ISpawnManager() = default;
  virtual void Spawn(T* data) = 0;
  virtual void Desapwn() = 0;
};

class LevelDataSpawnController : public engine::Component, public ISpawnManager<Data::LevelData> {};

}  // namespace OrvelGames::Systems::Levels::Managers
