// LevelPanel: the level label. On every level load it shows "关卡 " and the highest level
// the player has reached.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace engine {
class Text;
}

namespace OrvelGames::Systems::Levels {
class LevelSystem;
}

namespace OrvelGames::UI {

class LevelPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;

  void OnEnable() override;
  void OnDisable() override;
  void HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent& e);

 private:
  Systems::Levels::LevelSystem* levelSystem();

  Systems::Levels::LevelSystem* _levelSystem = nullptr;
};

}  // namespace OrvelGames::UI
