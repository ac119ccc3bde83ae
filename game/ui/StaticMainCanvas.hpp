// StaticMainCanvas: the window that hosts pop-ups and hand tutorials inside its safe area.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::UI {

class StaticMainCanvas : public Systems::Windows::BaseWindow {
 public:
  // The rectangle of the SafeArea among the canvas's descendants, found on first use.
  engine::RectTransform* SafeAreaRectTransform();

 protected:
  void Initialize() override;

 private:
  engine::Ref<engine::RectTransform> safeAreaTransform;
};

}  // namespace OrvelGames::UI
