// The title screen brought back after the first level load.
#include "content/scenes/TitleAtLaunch.hpp"

#include "engine/core/Objects.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/WindowSystem.hpp"

namespace content {

using OrvelGames::Systems::EventSystem::EventManager;

void TitleAtLaunch::OnEnable() { EventManager::RegisterHandler<&TitleAtLaunch::HandleLevelLoaded>(this); }

void TitleAtLaunch::OnDisable() { EventManager::UnregisterHandler<&TitleAtLaunch::HandleLevelLoaded>(this); }

void TitleAtLaunch::HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent&) {
  if (shown) return;
  shown = true;
  StartRoutine(ShowAgain());
}

engine::Routine TitleAtLaunch::ShowAgain() {
  auto* windows = OrvelGames::Systems::Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>();
  auto* title = windows->ForceGet<OrvelGames::UI::MainMenuWindow>();
  if (title != nullptr) {
    // Leaving the initial state hides it; it comes back once that has finished.
    co_await engine::NextFrame{};
    co_await engine::WaitWhile{[title] { return title->IsDisappearing(); }};
    // Not under the start-up screen, which would hide it and take the first click; the frame
    // after that screen goes shows the title.
    co_await engine::WaitWhile{
        [] { return engine::FindObjectOfType<OrvelGames::UI::GameOpenLoadings::GameOpenLoading>() != nullptr; }};
    title->Appear();
  }
  holding = false;
}

bool TitleAtLaunch::Holding() {
  const auto* title = engine::FindObjectOfType<TitleAtLaunch>();
  return title != nullptr && title->holding;
}

}  // namespace content
