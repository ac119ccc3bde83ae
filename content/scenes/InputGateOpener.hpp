// InputGateOpener: opens the input gate as soon as a level is loaded, for levels that show
// no hand tutorial (which would open it once it has appeared).
#pragma once

#include "engine/core/Component.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace content {

class InputGateOpener : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e);
};

}  // namespace content
