// The toast's fade and slide.
#include "game/ui/ToastMessageWindow.hpp"

#include "engine/tween/Tween.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

namespace OrvelGames::UI {
namespace {

// Shows a notice with two separate animations: an alpha sequence on the text's group and a slide
// on its panel. ShowPanel kills what still runs on each target and resets it before starting anew,
// and OnDisable kills both.
constexpr float FADE_IN = 0.1f;        // seconds
constexpr float HOLD = 1.2f;           // seconds
constexpr float FADE_OUT = 0.1f;       // seconds
// The fades and the hold take 0.1 + 1.2 + 0.1 = 1.4 seconds, so the text is gone while the panel
// still has 0.6 seconds to slide.
constexpr float SLIDE = 2.0f;          // seconds
constexpr float SLIDE_FROM = -250.0f;  // layout units below the panel's place

}  // namespace

void ToastMessageWindow::ShowPanel(const std::string& message) {
  if (textCanvasGroup) {
    engine::Tweens::Kill(*textCanvasGroup);
    textCanvasGroup->SetAlpha(0.0f);
  }
  if (toastText) toastText->SetText(message);
  if (textCanvasGroup) {
    // The sequence takes the group as its target, so killing by group stops it whole.
    engine::Tweens::CreateSequence()
        .Append(engine::UiTweens::Fade(*textCanvasGroup, 1.0f, FADE_IN))
        .AppendInterval(HOLD)
        .Append(engine::UiTweens::Fade(*textCanvasGroup, 0.0f, FADE_OUT))
        .SetTarget(*textCanvasGroup);
  }
  if (textPanelRectTransform) {
    engine::Tweens::Kill(*textPanelRectTransform);
    textPanelRectTransform->SetAnchoredPosition({0.0f, SLIDE_FROM});
    engine::UiTweens::MoveAnchored(*textPanelRectTransform, {0.0f, 0.0f}, SLIDE);
  }
}

void ToastMessageWindow::OnDisable() {
  BaseWindow::OnDisable();
  if (textCanvasGroup) engine::Tweens::Kill(*textCanvasGroup);
  if (textPanelRectTransform) engine::Tweens::Kill(*textPanelRectTransform);
}

}  // namespace OrvelGames::UI
