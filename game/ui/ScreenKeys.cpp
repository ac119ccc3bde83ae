// Enter, Space and Escape on the screens.
#include "game/ui/ScreenKeys.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/services/InAppReview.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/BasePopUp.hpp"
#include "game/ui/WindowSystem.hpp"

#include <limits>

namespace OrvelGames::UI {
namespace {

using Systems::Orvel;
using Systems::Windows::BaseWindow;
using Systems::Windows::IWindow;
using Systems::Windows::WindowSystem;

// Sorting order of the window's root canvas; pop-ups sit on their host's canvas, above the
// host's earlier children.
int OrderOf(IWindow& window) {
  engine::RectTransform* rect = window.RectTransform();
  engine::Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
  // A window without a rect or canvas counts as order 0, so it still beats windows with negative
  // orders.
  return canvas != nullptr ? canvas->sortingOrder() : 0;
}

// Being visible is not enough: the object must be active in the hierarchy and the window not
// already on its way out, so a closing window takes no keys. A window that is not a BaseWindow
// never counts.
bool Shown(IWindow& window) {
  auto* component = dynamic_cast<BaseWindow*>(&window);
  return component != nullptr && component->gameObject().activeInHierarchy() && window.IsVisible() &&
         !window.IsDisappearing();
}

}  // namespace

void ScreenKeys::Awake() { engine::Keyboard::Instance(); }

engine::Button* ScreenKeys::TopDefaultButton() {
  auto* windows = Orvel::FindRegisteredSystem<WindowSystem>();
  if (windows == nullptr) return nullptr;
  engine::Button* best = nullptr;
  // Starting at the lowest int lets a window with any order, even a negative one, become the first
  // choice.
  int bestOrder = std::numeric_limits<int>::min();
  // Later registrations of the same order (pop-ups made later) win ties.
  for (IWindow* window : windows->Windows()) {
    if (!Shown(*window)) continue;
    auto* component = dynamic_cast<BaseWindow*>(window);
    for (auto* mark : component->GetComponentsInChildren<DefaultButton>()) {
      auto* button = mark->GetComponent<engine::Button>();
      const int order = OrderOf(*window);
      // With orders 5, 8, 8 and 3 the third window's button is returned: 8 replaces 5, the second
      // 8 replaces the first, and 3 fails the test.
      if (button != nullptr && button->IsInteractable() && order >= bestOrder) {
        best = button;
        bestOrder = order;
      }
    }
  }
  return best;
}

bool ScreenKeys::CloseTopPopUp() {
  auto* windows = Orvel::FindRegisteredSystem<WindowSystem>();
  if (windows == nullptr) return false;
  const auto& all = windows->Windows();
  // Walking backwards meets the latest registration first; here that order decides, not the
  // sorting order.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto* popUp = dynamic_cast<Systems::PopUps::IPopUp*>(*it);
    if (popUp != nullptr && Shown(**it)) {
      popUp->OnBackgroundTap();
      // True means the key was used, whatever the tap handler did with it, so Escape does not go
      // on to quit.
      return true;
    }
  }
  return false;
}

void ScreenKeys::Update() {
  if (engine::ReviewManager::IsDialogOpen()) return;
  using engine::Keyboard;
  using engine::KeyCode;
  // Both keys going down in the same frame still give one press.
  if (Keyboard::GetKeyDown(KeyCode::Return) || Keyboard::GetKeyDown(KeyCode::Space)) {
    if (engine::Button* button = TopDefaultButton()) button->onClick.Invoke();
  }
  // The pop-up is looked for only when Escape goes down, and quitting follows only if none was
  // shown.
  if (Keyboard::GetKeyDown(KeyCode::Escape) && !CloseTopPopUp()) engine::Application::Quit();
}

}  // namespace OrvelGames::UI
