// GameOpenVeil: the start-up screen's cover turns into a veil once the game scene has loaded,
// so its last moment (the bar at 100 %) shows the level dimmed beneath it instead of hiding it,
// and lets touches through to it.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "game/core/events/SceneEvents.hpp"

namespace engine {
class Graphic;
}

namespace content::templates {

class GameOpenVeil : public engine::Component {
 public:
  engine::Graphic* cover = nullptr;
  engine::Color veil;

  void OnEnable() override;
  void OnDisable() override;
  void HandleGameSceneLoaded(const OrvelGames::Systems::Scenes::Events::GameSceneLoadedEvent& e);
};

}  // namespace content::templates
