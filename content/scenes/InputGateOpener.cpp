// Opening the input gate on a level load.
#include "content/scenes/InputGateOpener.hpp"

#include "game/board/InputSystem.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"

namespace content {

using OrvelGames::Systems::EventSystem::EventManager;

// Listens for level loads while enabled and answers each one by enabling the InputSystem found
// through Orvel.
void InputGateOpener::OnEnable() { EventManager::RegisterHandler(this, &InputGateOpener::HandleLevelLoaded); }

void InputGateOpener::OnDisable() { EventManager::UnregisterHandler(this, &InputGateOpener::HandleLevelLoaded); }

void InputGateOpener::HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent&) {
  // When no InputSystem is registered, the load passes without effect and nothing is retried
  // later.
  if (auto* input = OrvelGames::Systems::Orvel::FindRegisteredSystem<OrvelGames::Systems::Input::InputSystem>()) {
    input->EnableInput();
  }
}

}  // namespace content
