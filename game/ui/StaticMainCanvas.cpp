// The pop-up host's plane distance and safe area.
#include "game/ui/StaticMainCanvas.hpp"

#include "engine/ui/RectTransform.hpp"
#include "game/ui/SafeArea.hpp"
#include "game/ui/WindowSystem.hpp"

namespace OrvelGames::UI {

// Once the base window is set up, this gives its canvas the window system's plane distance, if it
// has a canvas. The safe area's rectangle is looked up only when asked for and then kept.
void StaticMainCanvas::Initialize() {
  Systems::Windows::BaseWindow::Initialize();
  if (auto* canvas = Canvas()) canvas->SetPlaneDistance(static_cast<float>(Systems::Windows::WindowSystem::PLANE_DISTANCE));
}

engine::RectTransform* StaticMainCanvas::SafeAreaRectTransform() {
  // A failed search is not remembered, so the next call searches again.
  if (!safeAreaTransform) {
    if (auto* safeArea = GetComponentInChildren<SafeAreaContents::SafeArea>(true)) {
      safeAreaTransform = engine::RectTransform::Find(safeArea->gameObject());
    }
  }
  return safeAreaTransform.Get();
}

}  // namespace OrvelGames::UI
