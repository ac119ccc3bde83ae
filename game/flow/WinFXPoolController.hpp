// WinFXPoolController: hands out pooled win bursts.
#pragma once

#include "engine/core/Prefab.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/flow/BaseInGamePoolController.hpp"

namespace OrvelGames::Systems::InGamePoolSystem {

class WinFXPoolController : public BaseInGamePoolController<engine::ParticleSystem> {
 public:
  // A template whose root carries a ParticleSystem; set by the scene.
  const engine::Prefab* winFXPrefab = nullptr;

  // A burst at that place; null without a template.
  engine::ParticleSystem* SetWinFx(const engine::Vector3& position, const engine::Quaternion& rotation) {
    return winFXPrefab == nullptr ? nullptr : Spawn(*winFXPrefab, position, rotation);
  }
};

}  // namespace OrvelGames::Systems::InGamePoolSystem
