// Slider value, its fill and handle, and pointer input.
#include "engine/ui/Slider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Holds a number within a range and mirrors it in the anchors of the fill and handle. Value
// changes go through Set, which clamps, ignores an unchanged value, updates the visuals and then
// notifies if asked. Pointer input is turned into a fraction of the track and takes the same
// route.
float Slider::Clamped(float value) const {
  // std::clamp needs ordered bounds, and low may be above high.
  float v = std::clamp(value, std::min(low, high), std::max(low, high));
  if (whole) v = std::round(v);
  return v;
}

void Slider::Set(float value, bool notify) {
  const float v = Clamped(value);
  // A listener that sets the same value again stops here instead of recursing.
  if (v == current) return;
  current = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
  low = value;
  Set(current, true);
  // Set returns early when the value stays the same, yet its fraction may have moved: 5 in 0 to 10
  // is 0.5, but 0.75 once low is -10.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  high = value;
  Set(current, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  whole = value;
  Set(current, true);
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection value) {
  way = value;
  UpdateVisuals();
}

float Slider::normalizedValue() const { return high == low ? 0.0f : (current - low) / (high - low); }

// Also works for a reversed range: low 10, high 0 and 0.25 give 7.5.
void Slider::SetNormalizedValue(float value) { SetValue(low + (high - low) * std::clamp(value, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* value) {
  fill = value;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* value) {
  handle = value;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
  const bool vertical = way == SliderDirection::BottomToTop || way == SliderDirection::TopToBottom;
  const bool reversed = way == SliderDirection::RightToLeft || way == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* f = fill.Get()) {
    Vector2 lo = f->anchorMin();
    Vector2 hi = f->anchorMax();
    // Only the slider's axis is written; the other keeps its anchors. At n = 0.3 a reversed fill
    // spans 0.7 to 1 and the handle sits at 0.7.
    lo[axis] = reversed ? 1.0f - n : 0.0f;
    hi[axis] = reversed ? 1.0f : n;
    f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = handle.Get()) {
    Vector2 lo = h->anchorMin();
    Vector2 hi = h->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    h->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const Vector2& screen) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handle.Get()) area = h->parentRect();
  if (area == nullptr) {
    if (RectTransform* f = fill.Get()) area = f->parentRect();
  }
  if (area == nullptr) area = GetComponent<RectTransform>();
  if (area == nullptr) return;
  Vector2 local;
  if (!area->ScreenPointToLocalPoint(screen, local)) return;
  const Rect r = area->rect();
  const bool vertical = way == SliderDirection::BottomToTop || way == SliderDirection::TopToBottom;
  const bool reversed = way == SliderDirection::RightToLeft || way == SliderDirection::TopToBottom;
  const float extent = vertical ? r.height : r.width;
  if (extent == 0.0f) return;
  // The rectangle's origin need not be zero: with x -50 and width 200, local x 0 gives 0.25, or
  // 0.75 when reversed.
  float n = vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  // Checked on each drag event, so a drag stops changing the value once interactivity is lost.
  if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace engine
