// The F key's fake fail and the finger follower's removal.
#include "game/ui/TutorialSystem.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Keyboard.hpp"
#include "game/flow/GameStateSystem.hpp"

namespace OrvelGames::Systems::Tutorial {

// The keyboard sees keys from its first use on: make sure it is there before the first press.
void Cpi::FakeFail::Awake() { engine::Keyboard::Instance(); }

void Cpi::FakeFail::Update() {
  // A debugging key: only a development run has it.
  if (engine::Application::isDevelopmentBuild() && engine::Keyboard::GetKeyDown(engine::KeyCode::F)) {
    Orvel::GetSystem<GameStates::GameStateSystem>()->FailGame();
  }
}

void CpiFingerFollower::Awake() {
  engine::Transform* parent = transform().parent();
  engine::Destroy(parent != nullptr ? &parent->gameObject() : &gameObject());
}

}  // namespace OrvelGames::Systems::Tutorial
