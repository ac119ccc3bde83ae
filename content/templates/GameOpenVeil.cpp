// The start-up cover's change to a veil.
#include "content/templates/GameOpenVeil.hpp"

#include "engine/ui/Graphic.hpp"
#include "game/core/EventManager.hpp"

namespace content::templates {

using OrvelGames::Systems::EventSystem::EventManager;

void GameOpenVeil::OnEnable() { EventManager::RegisterHandler<&GameOpenVeil::HandleGameSceneLoaded>(this); }

void GameOpenVeil::OnDisable() { EventManager::UnregisterHandler<&GameOpenVeil::HandleGameSceneLoaded>(this); }

void GameOpenVeil::HandleGameSceneLoaded(const OrvelGames::Systems::Scenes::Events::GameSceneLoadedEvent&) {
  if (!cover) return;
  cover->SetColor(veil);
  // What shows under the veil takes the player's touches.
  cover->SetRaycastTarget(false);
}

}  // namespace content::templates
