// ToastMessageWindow: short notices ("Ad is not ready!"): the text fades in, holds and fades
// out while its panel slides up. A new notice restarts both.
#pragma once

#include <string>

#include "engine/core/Ref.hpp"
#include "game/ui/BaseWindow.hpp"

namespace engine {
class Text;
}

namespace OrvelGames::UI {

class ToastMessageWindow : public Systems::Windows::BaseWindow {
 public:
  engine::Ref<engine::CanvasGroup> textCanvasGroup;
  engine::Ref<engine::RectTransform> textPanelRectTransform;
  engine::Ref<engine::Text> toastText;

  void ShowPanel(const std::string& message);

  void OnDisable() override;
};

}  // namespace OrvelGames::UI
