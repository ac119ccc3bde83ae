// The window sequences and the look-ups of a window's own components.
#include "game/ui/BaseWindow.hpp"

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/WindowSystem.hpp"

namespace OrvelGames::Systems::Windows {

// Runs a window's appear and disappear sequences as routines that start the same sequence in the
// child windows and finish only when those have finished. The isAppearing and isDisappearing flags
// turn away repeated calls and are what a parent polls through AnyChild. Components are looked up
// on first use, and again for as long as the reference is empty.
engine::CanvasGroup* BaseWindow::CanvasGroup() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  return canvasGroup.Get();
}

engine::Canvas* BaseWindow::Canvas() {
  if (!canvas) canvas = GetComponent<engine::Canvas>();
  return canvas.Get();
}

engine::RectTransform* BaseWindow::RectTransform() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  return rectTransform.Get();
}

// Fills two parallel lists, so an index means the same child in both. Other windows that share
// this window's rectangle are left out, and children added after the first call are not picked up.
const std::vector<IWindow*>& BaseWindow::Windows() {
  if (!windowsFound) {
    windowsFound = true;
    for (IWindow* window : GetComponentsInChildren<IWindow>(true)) {
      if (window == this || window->RectTransform() == RectTransform()) continue;
      windows.push_back(window);
      windowComponents.emplace_back(dynamic_cast<engine::Component*>(window));
    }
  }
  return windows;
}

bool BaseWindow::AnyChild(bool (IWindow::*flag)() const) {
  Windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // The component reference is tested first, because the raw window pointer of a destroyed child
    // must not be called.
    if (windowComponents[i] && (windows[i]->*flag)()) return true;
  }
  return false;
}

void BaseWindow::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void BaseWindow::SetInteractible(bool isInteractible) {
  if (auto* group = CanvasGroup()) group->SetInteractable(isInteractible);
}

void BaseWindow::SetBlocksRaycasts(bool blocksRaycasts) {
  if (auto* group = CanvasGroup()) group->SetBlocksRaycasts(blocksRaycasts);
}

void BaseWindow::SetActiveBlocker(bool activate) {
  if (blocker) blocker->SetActive(activate);
}

void BaseWindow::Awake() {
  if (!isInitialized) {
    Initialize();
    // Set after Initialize, so IsInitialized is still false while the hook runs.
    isInitialized = true;
  }
}

void BaseWindow::Start() { Orvel::GetSystem<WindowSystem>()->Add(this); }

void BaseWindow::OnDisable() {
  // Deactivation stops the sequences' routines: a sequence cut short must not keep its
  // flag, or every later Appear or Disappear would be ignored.
  isAppearing = false;
  isDisappearing = false;
}

void BaseWindow::OnDestroy() {
  // Orvel or its window system may already be gone when a window is destroyed, so neither is
  // assumed here.
  if (!Utilities::SingletonComponent<Orvel>::HasInstance()) return;
  if (auto* windowSystem = Orvel::FindRegisteredSystem<WindowSystem>()) windowSystem->Remove(this);
}

void BaseWindow::Appear(std::optional<float> delay, std::optional<float> duration) {
  if (isAppearing) return;
  // Comes first because an inactive object cannot run the routine.
  SetActive(true);
  StartRoutine(AppearRoutine(delay, duration));
}

void BaseWindow::Disappear(std::optional<float> delay, std::optional<float> duration, bool disactivate) {
  if (isDisappearing) return;
  StartRoutine(DisappearRoutine(delay, duration, disactivate));
}

engine::Routine BaseWindow::AppearProgress() { co_await engine::NextFrame{}; }

engine::Routine BaseWindow::DisappearProgress() { co_await engine::NextFrame{}; }

engine::Routine BaseWindow::AppearRoutine(std::optional<float> delay, std::optional<float> duration) {
  isAppearing = true;
  OnPreAppear();
  SetBlocksRaycasts(true);
  Windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // Delay and duration reach the children only; this window's own progress routine does not
    // receive them.
    if (windowComponents[i]) windows[i]->Appear(delay, duration);
  }
  co_await engine::NextFrame{};
  co_await StartRoutine(AppearProgress());
  co_await engine::WaitWhile{[this] { return AnyChild(&IWindow::IsAppearing); }};
  SetBlocksRaycasts(true);
  // The flags are settled before the hook, so code called from it sees a visible window that is no
  // longer appearing.
  isVisible = true;
  isAppearing = false;
  OnAppearingComplete();
}

engine::Routine BaseWindow::DisappearRoutine(std::optional<float> delay, std::optional<float> duration,
                                             bool disactivate) {
  isDisappearing = true;
  OnPreDisappear();
  Windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windowComponents[i]) windows[i]->Disappear(delay, duration, false);
  }
  // Input is let through before the first wait, so the window takes no clicks while it animates
  // away.
  SetBlocksRaycasts(false);
  co_await engine::NextFrame{};
  co_await StartRoutine(DisappearProgress());
  co_await engine::WaitWhile{[this] { return AnyChild(&IWindow::IsDisappearing); }};
  isDisappearing = false;
  isVisible = false;
  OnDisappearingComplete();
  SetBlocksRaycasts(false);
  // Must stay last: deactivation stops the object's routines, this one included.
  if (disactivate) SetActive(false);
}

}  // namespace OrvelGames::Systems::Windows
