// The loading window's fades.
#include "game/ui/LoadingWindow.hpp"

#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiTweens.hpp"

namespace OrvelGames::Systems::Windows::Loading {

// Drives the cover through its canvas group's alpha alone: the pre-steps set the starting value, 0
// before appearing and 1 before disappearing, and the progress routines tween from there to the
// opposite end. Without a canvas group the alpha steps do nothing and a fade ends at once.
void LoadingWindow::SetCanvasGroupAlpha(float alpha) {
  if (auto* group = CanvasGroup()) group->SetAlpha(alpha);
}

void LoadingWindow::Initialize() {
  BaseWindow::Initialize();
  SetCanvasGroupAlpha(1.0f);
}

void LoadingWindow::OnPreAppear() { SetCanvasGroupAlpha(0.0f); }

void LoadingWindow::OnPreDisappear() { SetCanvasGroupAlpha(1.0f); }

engine::Routine LoadingWindow::AppearProgress() { return FadeTo(1.0f); }

engine::Routine LoadingWindow::DisappearProgress() {
  // The screen stays blocked while it fades; the sequence unblocks it at its end.
  SetBlocksRaycasts(true);
  return FadeTo(0.0f);
}

engine::Routine LoadingWindow::FadeTo(float alpha) {
  engine::CanvasGroup* group = CanvasGroup();
  if (group == nullptr) co_return;
  const engine::Tween fade =
      engine::UiTweens::Fade(*group, alpha, engine::TweenDef{.duration = FADE_DURATION, .ease = engine::Ease::Linear});
  // The routine ends only when the tween does, so whatever awaits it continues after the full
  // fade.
  co_await fade.WaitForCompletion();
}

}  // namespace OrvelGames::Systems::Windows::Loading
