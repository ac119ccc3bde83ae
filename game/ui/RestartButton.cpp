// The restart button and its keyboard shortcut.
#include "game/ui/RestartButton.hpp"

#include "engine/input/Keyboard.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"

namespace OrvelGames::UI {

// The R key and _RestartLevel share one gate, canRestart: a restart shuts it, reloads the level
// and opens it again after the pause, so presses in between are dropped.
Systems::Levels::LevelSystem* RestartButton::levelSystem() {
  if (_levelSystem == nullptr) _levelSystem = Systems::Orvel::GetSystem<Systems::Levels::LevelSystem>();
  return _levelSystem;
}

// Enabling opens the gate whatever state the last restart left it in.
void RestartButton::OnEnable() { canRestart = true; }

void RestartButton::OnDisable() { canRestart = false; }

void RestartButton::Update() {
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::R)) _RestartLevel();
}

void RestartButton::_RestartLevel() {
  if (canRestart) StartRoutine(Restart());
}

engine::Routine RestartButton::Restart() {
  canRestart = false;
  levelSystem()->ConfigureAndLoadLevel();
  co_await engine::WaitForSeconds{RESTART_PAUSE};
  canRestart = true;
}

}  // namespace OrvelGames::UI
