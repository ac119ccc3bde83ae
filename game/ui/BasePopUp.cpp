// Background taps and the end-of-frame destruction of pop-ups.
#include "game/ui/BasePopUp.hpp"

#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace OrvelGames::Systems::PopUps {

// Ties a tap on a pop-up's background to its destruction: the button's listener starts
// BaseWindow's disappear sequence, whose completion hook starts the routine that destroys the
// object. The panel, graphic and button are looked up on first use and may be null.
engine::RectTransform* BasePopUp::ContentsRectTransform() {
  if (!_contentsRectTransform && transform().childCount() > 0) {
    _contentsRectTransform = engine::RectTransform::Find(transform().GetChild(0)->gameObject());
  }
  return _contentsRectTransform.Get();
}

engine::Graphic* BasePopUp::BackGroundGraphic() {
  if (!_backGroundGraphic) _backGroundGraphic = GetComponent<engine::Graphic>();
  return _backGroundGraphic.Get();
}

engine::Button* BasePopUp::BackgroundButton() {
  if (!_backgroundButton) _backgroundButton = GetComponentInChildren<engine::Button>(true);
  return _backgroundButton.Get();
}

void BasePopUp::Initialize() {
  BaseWindow::Initialize();
  if (auto* button = BackgroundButton()) button->onClick.AddListener([this] { OnBackgroundTap(); });
}

// The object stays active, since deactivating it would stop the routine that destroys it.
void BasePopUp::OnBackgroundTap() { Disappear(std::nullopt, std::nullopt, false); }

void BasePopUp::OnDisappearingComplete() {
  BaseWindow::OnDisappearingComplete();
  // The handle doubles as the pending flag that IsDestroyPending reads, so a second completion
  // starts no second destruction.
  if (!destroyCoroutine.IsValid()) destroyCoroutine = StartRoutine(DestroyAtEndOfFrame());
}

engine::Routine BasePopUp::DestroyAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  engine::Destroy(&gameObject());
  destroyCoroutine = {};
}

}  // namespace OrvelGames::Systems::PopUps
