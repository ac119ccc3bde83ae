// The level label's text.
#include "game/ui/LevelPanel.hpp"

#include <string>

#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"

namespace OrvelGames::UI {

using Systems::EventSystem::EventManager;

// Rewrites the label from the level system each time a level-loaded event arrives between enable
// and disable; the system is looked up on first use and the pointer kept.
Systems::Levels::LevelSystem* LevelPanel::levelSystem() {
  if (_levelSystem == nullptr) _levelSystem = Systems::Orvel::GetSystem<Systems::Levels::LevelSystem>();
  return _levelSystem;
}

void LevelPanel::OnEnable() { EventManager::RegisterHandler<&LevelPanel::HandleLevelLoaded>(this); }

void LevelPanel::OnDisable() { EventManager::UnregisterHandler<&LevelPanel::HandleLevelLoaded>(this); }

void LevelPanel::HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent&) {
  // The event's own data is ignored, so the label follows the stored highest number. An unassigned
  // label skips the lookup as well.
  if (levelText) levelText->SetText("关卡 " + std::to_string(levelSystem()->HighestLevelNumber()));
}

}  // namespace OrvelGames::UI
