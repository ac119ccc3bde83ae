// PlayButton: the main menu's play button; loads the level once per showing of its screen.
#pragma once

#include "engine/core/Component.hpp"

namespace OrvelGames::UI {

class PlayButton : public engine::Component {
 public:
  void _StartFirstLevel();
  void OnEnable() override { canEnter = true; }
  bool CanEnter() const { return canEnter; }

 private:
  bool canEnter = true;
};

}  // namespace OrvelGames::UI
