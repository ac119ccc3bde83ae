// RestartButton: loads the current level afresh, at most once a second. The R key does
// what the button does.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/routine/Routine.hpp"

namespace OrvelGames::Systems::Levels {
class LevelSystem;
}

namespace OrvelGames::UI {

class RestartButton : public engine::Component {
 public:
  static constexpr float RESTART_PAUSE = 1.0f;  // seconds of game time before the next restart

  void _RestartLevel();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine Restart();
  Systems::Levels::LevelSystem* levelSystem();

  Systems::Levels::LevelSystem* _levelSystem = nullptr;
  bool canRestart = true;
};

}  // namespace OrvelGames::UI
