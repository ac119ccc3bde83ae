// Slider: a value between minValue and maxValue (whole numbers optionally) shown by a fill
// rectangle that stretches from the start to the value and a handle placed at it. Pressing
// or dragging while interactable sets the value from the pointer's place along the handle's
// parent (or the fill's parent, or the slider itself). Every change of value calls
// onValueChanged with the new value.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
 public:
  UiEvent<float> onValueChanged;

  float minValue() const { return low; }
  void SetMinValue(float value);
  float maxValue() const { return high; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return whole; }
  void SetWholeNumbers(bool value);
  SliderDirection direction() const { return way; }
  void SetDirection(SliderDirection value);

  float value() const { return current; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction from minValue to maxValue (0 when they are equal).
  float normalizedValue() const;
  void SetNormalizedValue(float value);

  RectTransform* fillRect() const { return fill.Get(); }
  void SetFillRect(RectTransform* value);
  RectTransform* handleRect() const { return handle.Get(); }
  void SetHandleRect(RectTransform* value);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  bool UsesDragThreshold() const override { return false; }

 private:
  float Clamped(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(const Vector2& screen);
  void UpdateVisuals();

  float low = 0.0f;
  float high = 1.0f;
  bool whole = false;
  SliderDirection way = SliderDirection::LeftToRight;
  float current = 0.0f;
  Ref<RectTransform> fill;
  Ref<RectTransform> handle;
};

}  // namespace engine
