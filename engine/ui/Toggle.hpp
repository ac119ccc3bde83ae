// Toggle: an on / off switch. A click while interactable flips it; every change of isOn
// calls onValueChanged with the new value. The graphic (a check mark) is enabled only while
// the toggle is on.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return on; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  Graphic* graphic() const { return mark.Get(); }
  void SetGraphic(Graphic* value);

  void OnPointerClick(const PointerEventData& data) override;

 private:
  void ShowMark();

  bool on = false;
  Ref<Graphic> mark;
};

}  // namespace engine
