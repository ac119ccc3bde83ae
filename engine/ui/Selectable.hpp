// Selectable: the base of widgets the player presses (Button, Toggle, Slider). It is
// interactable when its own flag is set and no canvas group above turns interactivity off;
// it tints its target graphic (by default the graphic on its object) for the normal,
// pressed and disabled states.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace engine {

class Graphic;

struct SelectableColors {
  Color normal = Color::White();
  Color pressed{0.8f, 0.8f, 0.8f, 1.0f};
  Color disabled{0.8f, 0.8f, 0.8f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return isInteractable; }
  void SetInteractable(bool value);
  // Interactable itself and under every canvas group above it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed; }

  // By default the graphic on the selectable's own object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* value);
  const SelectableColors& colors() const { return tints; }
  void SetColors(const SelectableColors& value);

  // Re-applies the tint of the current state.
  void RefreshTint();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isInteractable = true;
  bool pressed = false;
  bool targetSet = false;
  mutable Ref<Graphic> target;
  SelectableColors tints;
};

}  // namespace engine
