// Logging the windows that come and go.
#include "content/scenes/ScreenLog.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/BaseHandTutorial.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/util/TypeName.hpp"
#include "game/util/ExtentionHelpers.hpp"

#include <algorithm>
#include <typeinfo>

namespace content {
namespace {

using OrvelGames::Systems::Windows::BaseWindow;

// typeid on a reference gives the runtime class, so a window is logged under its own class name
// and not as BaseWindow.
std::string NameOf(const BaseWindow& window) {
  return OrvelGames::Utility::Extentions::ExtentionHelpers::GetLastType(
      OrvelGames::Utilities::DottedTypeName(typeid(window).name()));
}

// Both tests are needed: a window can report itself visible while a parent object is switched off.
bool Up(BaseWindow& window) { return window.gameObject().activeInHierarchy() && window.IsVisible(); }

void Describe(BaseWindow& window) {
  engine::Log::Info("Screen shown: {}", NameOf(window));
  // Selectables without a RectTransform have no screen place and are skipped. The position logged
  // is the centre of the rect, rounded to whole pixels.
  for (auto* selectable : window.GetComponentsInChildren<engine::Selectable>()) {
    auto* rect = engine::RectTransform::Find(selectable->gameObject());
    if (rect == nullptr) continue;
    const engine::Rect area = rect->GetScreenRect();
    engine::Log::Info("Button {} at screen {:.0f},{:.0f}", rect->name(), area.center().x, area.center().y);
  }
  for (auto* text : window.GetComponentsInChildren<engine::Text>()) {
    if (!text->text().empty()) engine::Log::Info("Text {}: {}", text->name(), text->text());
  }
}

}  // namespace

// Works by comparison: the windows up now are checked against the list kept from earlier frames. A
// window that comes and goes between two calls leaves no trace.
void ScreenLog::LateUpdate() {
  auto* windows = OrvelGames::Systems::Orvel::FindRegisteredSystem<OrvelGames::Systems::Windows::WindowSystem>();
  if (windows == nullptr) return;
  // The predicate both logs and decides, and runs once per entry. The name comes from the entry
  // because the reference may no longer give a window to ask.
  std::erase_if(shown, [](const Shown& entry) {
    auto* window = dynamic_cast<BaseWindow*>(entry.window.Get());
    if (window != nullptr && Up(*window)) return false;
    engine::Log::Info("Screen hidden: {}", entry.name);
    return true;
  });
  for (auto* entry : windows->Windows()) {
    auto* window = dynamic_cast<BaseWindow*>(entry);
    if (window == nullptr || !Up(*window)) continue;
    const bool known =
        std::any_of(shown.begin(), shown.end(), [window](const Shown& entry) { return entry.window.Get() == window; });
    if (known) continue;
    // Recording the window here keeps Describe from running again next frame; it runs anew after
    // the window has been hidden and dropped.
    shown.push_back({engine::Ref<engine::Component>(window), NameOf(*window)});
    Describe(*window);
  }
}

}  // namespace content
