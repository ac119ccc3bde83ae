// Driving the game to a screen and reporting its layout.
#include "content/scenes/ScreenPreview.hpp"

#include "content/scenes/TitleAtLaunch.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/ReviewDialog.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/assist/HintButton.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/ui/BaseHandTutorial.hpp"
#include "game/ui/GameFailedWindow.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/LevelPanel.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/PlayButton.hpp"
#include "game/ui/PopUpSystem.hpp"
#include "game/ui/RateUsHandler.hpp"
#include "game/ui/SettingsPopUp.hpp"
#include "game/ui/ToastMessageWindow.hpp"
#include "game/ui/WindowSystem.hpp"

namespace content {
namespace {

using namespace OrvelGames::Systems;
using OrvelGames::UI::GameFailedWindow;
using OrvelGames::UI::GamePlayWindow;
using OrvelGames::UI::GameWonWindow;
using OrvelGames::UI::MainMenuWindow;

// The pointer is dereferenced unchecked, so the window system must be registered before the
// preview runs.
Windows::WindowSystem& WindowsOf() { return *Orvel::GetSystem<Windows::WindowSystem>(); }

// A window still appearing counts as not visible, so waits built on this end after its entrance. A
// window that does not exist yet gives false, which lets a wait begin before it is created.
template <class T>
bool Visible() {
  T* window = WindowsOf().Get<T>();
  return window != nullptr && window->IsVisible() && !window->IsAppearing();
}

// Logs a rect if it can be pressed or holds non-empty text; one that is both gets a single line. A
// null root logs nothing.
void Report(engine::Component* root) {
  if (root == nullptr) return;
  for (auto* rect : root->GetComponentsInChildren<engine::RectTransform>()) {
    const bool pressable = rect->GetComponent<engine::Selectable>() != nullptr;
    const auto* text = rect->GetComponent<engine::Text>();
    if (!pressable && (text == nullptr || text->text().empty())) continue;
    const engine::Rect r = rect->GetScreenRect();
    // The casts cut off the fraction: 270.9 is logged as 270.
    engine::Log::Info("Preview: {} at {},{},{},{}", rect->name(), static_cast<int>(r.x), static_cast<int>(r.y),
                      static_cast<int>(r.width), static_cast<int>(r.height));
  }
}

// Invokes the click handlers directly, without a pointer event, on buttons that share their object
// with a PlayButton. Without a title window it does nothing.
void PressPlay() {
  if (auto* title = WindowsOf().Get<MainMenuWindow>()) {
    for (auto* button : title->GetComponentsInChildren<engine::Button>()) {
      if (button->GetComponent<OrvelGames::UI::PlayButton>() != nullptr) button->onClick.Invoke();
    }
  }
}

// A function-local static returned by reference: SetOnShown writes to the same object that Show
// reads, and it can be set before a ScreenPreview exists.
std::function<void()>& OnShown() {
  static std::function<void()> callback;
  return callback;
}

constexpr int QUIT_FRAMES = 6;  // frames from the callback to the quit

}  // namespace

void ScreenPreview::SetOnShown(std::function<void()> callback) { OnShown() = std::move(callback); }

// Show compares these names as plain strings. A new entry needs its own branch there, or it ends
// on the in-game screen.
const std::vector<std::string_view>& ScreenPreview::Screens() {
  static const std::vector<std::string_view> names{"title",   "hand",    "game",   "hint", "won", "failed",
                                                   "settings", "loading", "rating", "toast"};
  return names;
}

// Show has to run as a routine because it waits across many frames for the game to reach the
// screen.
void ScreenPreview::Start() { StartRoutine(Show()); }

engine::Routine ScreenPreview::Show() {
  // Visibility alone is not enough: the title can be up before the first level load hides it, and
  // Holding covers that gap. With no TitleAtLaunch in the scene, Holding is false and visibility
  // decides.
  co_await engine::WaitWhile{[] { return TitleAtLaunch::Holding() || !Visible<MainMenuWindow>(); }};
  // The start-up bar's cover can still lie over the title for a moment.
  co_await engine::WaitWhile{
      [] { return engine::FindObjectOfType<OrvelGames::UI::GameOpenLoadings::GameOpenLoading>() != nullptr; }};
  auto* states = Orvel::GetSystem<GameStates::GameStateSystem>();
  // Default for "title"; the branches below replace it with the component whose children are
  // reported.
  engine::Component* shown = WindowsOf().Get<MainMenuWindow>();
  if (screen == "settings") {
    // The half second gives the pop-up time to settle, since Report reads positions as they are at
    // that moment.
    Orvel::GetSystem<PopUps::PopUpSystem>()->Show<PopUps::SettingsPopUp>();
    co_await engine::WaitForSeconds{0.5f};
    shown = Orvel::GetSystem<PopUps::PopUpSystem>()->Get<PopUps::SettingsPopUp>();
  } else if (screen == "loading") {
    auto* loading = WindowsOf().ForceGet<Windows::Loading::LoadingWindow>();
    loading->Appear();
    co_await engine::WaitForSeconds{0.5f};
    shown = loading;
  } else if (screen == "toast") {
    auto* toast = WindowsOf().ForceGet<OrvelGames::UI::ToastMessageWindow>();
    toast->Appear();
    toast->ShowPanel("Ad is not ready!");
    co_await engine::WaitForSeconds{0.6f};
    shown = toast;
  } else if (screen != "title") {
    // The remaining screens are reached by playing: title, hand, in-game screen, then hint or an
    // end screen. Each stage relies on the one before it.
    PressPlay();
    // The null test must come first, as the hand may not exist until some frames after the press.
    co_await engine::WaitUntil{[] { return engine::FindObjectOfType<Tutorial::SwipeHandTutorial>() != nullptr &&
                                          engine::FindObjectOfType<Tutorial::SwipeHandTutorial>()->IsVisible(); }};
    shown = engine::FindObjectOfType<Tutorial::SwipeHandTutorial>();
    if (screen == "hand") co_await engine::WaitForSeconds{0.6f};  // faded in, swiping
    if (screen != "hand") {
      // The event stands in for the player's first touch. "hand" stops before it, since it makes
      // the hand go away.
      OrvelGames::EventExtensions::Send(Input::FirstInputEvent::Create());
      co_await engine::WaitUntil{[] { return Visible<GamePlayWindow>(); }};
      co_await engine::WaitForSeconds{0.4f};  // the hand has faded away
      shown = WindowsOf().Get<GamePlayWindow>();
    }
    if (screen == "hint") {
      // shown is the in-game window here, so the button is looked up among its children. If there
      // is none, the plain in-game screen is reported.
      OrvelGames::Assist::HintButton* hint = shown->GetComponentInChildren<OrvelGames::Assist::HintButton>();
      if (hint != nullptr) hint->_ShowHint();
      co_await engine::WaitForSeconds{0.7f};  // faded in, on its way
    }
    // "rating" passes through the won screen because the RateUsHandler is fetched from the won
    // window's own object.
    if (screen == "won" || screen == "rating") {
      states->WinGame();
      co_await engine::WaitUntil{[] { return Visible<GameWonWindow>(); }};
      co_await engine::WaitForSeconds{0.8f};
      shown = WindowsOf().Get<GameWonWindow>();
      if (screen == "rating") {
        shown->GetComponent<OrvelGames::RateUs::RateUsHandler>()->TryToShow();
        co_await engine::WaitForSeconds{0.5f};
        // Replaces the won window, so the report covers the dialog alone; if no dialog came up,
        // shown is null and no layout is logged.
        shown = engine::FindObjectOfType<engine::ReviewDialog>();
      }
    } else if (screen == "failed") {
      states->FailGame();
      co_await engine::WaitUntil{[] { return Visible<GameFailedWindow>(); }};
      co_await engine::WaitForSeconds{0.3f};
      shown = WindowsOf().Get<GameFailedWindow>();
    }
  }
  // Runs after the waits above, so the positions logged are those the screenshot will show.
  Report(shown);
  // The level label is the game scene's, beside the in-game screen.
  if (screen == "game" || screen == "hint") Report(engine::FindObjectOfType<OrvelGames::UI::LevelPanel>());
  // Logged after the layout lines, so whoever reads the log and meets this line already has them.
  engine::Log::Info("Preview: {} is shown", screen);
  // Held as it is now (confetti in the air, the toast readable) until the screenshot.
  engine::Time::SetTimeScale(0.0f);
  // Without a callback the game stays open, frozen on the screen. The callback is looked up at
  // this point, so it may be set at any time until then.
  if (!OnShown()) co_return;
  OnShown()();
  // Counts frames and not seconds, so the stopped game time does not hold up the quit.
  for (int i = 0; i < QUIT_FRAMES; ++i) co_await engine::NextFrame{};
  engine::Application::Quit();
}

}  // namespace content
