// BasePopUp: a window made on demand inside the pop-up host's safe area. A tap on its dimmed
// background closes it, and it destroys itself at the end of the frame in which its
// disappear sequence completes. Its first child is the panel that animates.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/ui/BaseWindow.hpp"

namespace engine {
class Button;
class Graphic;
}  // namespace engine

namespace OrvelGames::Systems::PopUps {

// Marks the windows that are pop-ups.
class IPopUp {
 public:
  virtual ~IPopUp() = default;
  virtual void OnBackgroundTap() = 0;
};

// On a pop-up's panel: takes the clicks that land on it, so that they do not reach the
// background's close button behind it.
class PopUpPanel : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(const engine::PointerEventData&) override {}
};

class BasePopUp : public Windows::BaseWindow, public IPopUp {
 public:
  void OnBackgroundTap() override;
  bool IsDestroyPending() const { return destroyCoroutine.IsValid(); }

 protected:
  void Initialize() override;
  void OnDisappearingComplete() override;

  engine::RectTransform* ContentsRectTransform();
  engine::Graphic* BackGroundGraphic();
  engine::Button* BackgroundButton();

 private:
  engine::Routine DestroyAtEndOfFrame();

  engine::Ref<engine::RectTransform> _contentsRectTransform;
  engine::Ref<engine::Graphic> _backGroundGraphic;
  engine::Ref<engine::Button> _backgroundButton;
  engine::RoutineHandle destroyCoroutine;
};

}  // namespace OrvelGames::Systems::PopUps
