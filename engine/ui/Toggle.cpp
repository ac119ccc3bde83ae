// Toggle state and its check mark.
#include "engine/ui/Toggle.hpp"

#include "engine/ui/Graphic.hpp"

namespace engine {

// Clicks and SetIsOn share one path: an unchanged value returns early, otherwise the state and the
// mark are updated before the listeners run, so they see the new state.
void Toggle::SetIsOn(bool value) {
  if (on == value) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  on = value;
  ShowMark();
}

void Toggle::SetGraphic(Graphic* value) {
  mark = value;
  ShowMark();
}

void Toggle::ShowMark() {
  if (Graphic* g = mark.Get()) g->SetEnabled(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!on);
}

}  // namespace engine
