// What each game state does on entry and exit.
#include "game/flow/GameStates.hpp"

#include "engine/routine/Timing.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/ui/GameFailedWindow.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/WindowSystem.hpp"

namespace OrvelGames::Systems::GameStates {
namespace {

using Windows::WindowSystem;

// ForceGet is used here and Get in HideWindow: showing insists on having the window, while hiding
// only acts on one that is already there.
template <class W>
void ShowWindow() {
  Windows::IWindowExtentions::Show(Orvel::GetSystem<WindowSystem>()->ForceGet<W>());
}

template <class W>
void HideWindow() {
  // The pointer is tested because Get may find no window; leaving a state whose window is absent
  // then does nothing, rather than calling through null.
  if (W* window = Orvel::GetSystem<WindowSystem>()->Get<W>()) window->Disappear(std::nullopt, std::nullopt, true);
}

}  // namespace

void GameInitialState::InvokeStateStartEvent() { EventExtensions::Send(Events::GameInitialEvent::Create(this)); }
void GameInitialState::OnStateStart() { ShowWindow<UI::MainMenuWindow>(); }
void GameInitialState::OnStateStop() { HideWindow<UI::MainMenuWindow>(); }

void GameReadyState::InvokeStateStartEvent() { EventExtensions::Send(Events::GameReadyEvent::Create(this)); }
// KillAll makes no distinction by owner, so routines started by other code on that scheduler end
// too. Anything that must run on into play has to be started after this call.
void GameReadyState::OnStateStop() { engine::Timing::KillAll(); }

void GamePlayingState::InvokeStateStartEvent() { EventExtensions::Send(Events::GamePlayingEvent::Create(this)); }
void GamePlayingState::OnStateStart() { ShowWindow<UI::GamePlayWindow>(); }
void GamePlayingState::OnStateStop() {
  // The end event goes out before the window is told to disappear, so a handler that runs inside
  // Send still finds the window up. Swapping the two lines would take that away.
  EventExtensions::Send(Events::GamePlayingEndEvent::Create());
  HideWindow<UI::GamePlayWindow>();
}

// Pausing shows and hides nothing of its own: with neither OnStateStart nor OnStateStop
// overridden, the event is what this class adds.
void GamePausedState::InvokeStateStartEvent() { EventExtensions::Send(Events::GamePausedEvent::Create(this)); }

void GameWonState::InvokeStateStartEvent() { EventExtensions::Send(Events::GameWonEvent::Create(this)); }
void GameWonState::OnStateStart() { ShowWindow<UI::GameWonWindow>(); }
void GameWonState::OnStateStop() { HideWindow<UI::GameWonWindow>(); }

void GameFailedState::InvokeStateStartEvent() { EventExtensions::Send(Events::GameFailedEvent::Create(this)); }
void GameFailedState::OnStateStart() { ShowWindow<UI::GameFailedWindow>(); }
void GameFailedState::OnStateStop() { HideWindow<UI::GameFailedWindow>(); }

}  // namespace OrvelGames::Systems::GameStates
