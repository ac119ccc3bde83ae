// Selectable state, interactivity through canvas groups, and tints.
#include "engine/ui/Selectable.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

// Derives the target graphic's tint from the enabled state, interactivity and the pressed flag.
// The methods that change state store it first and then call RefreshTint, which works the tint out
// afresh.
Graphic* Selectable::targetGraphic() const {
  // After SetTargetGraphic, even with null, this lookup no longer runs.
  if (!targetSet && !target) target = GetComponent<Graphic>();
  return target.Get();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  pressed = false;
  RefreshTint();
}

void Selectable::SetInteractable(bool value) {
  isInteractable = value;
  if (!value) pressed = false;
  RefreshTint();
}

bool Selectable::IsInteractable() const {
  if (!isInteractable) return false;
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    const auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group == nullptr || !group->isActiveAndEnabled()) continue;
    if (!group->interactable()) return false;
    // Checked after the group's own flag, so a group that ignores its parents can still block.
    if (group->ignoreParentGroups()) break;
  }
  return true;
}

void Selectable::SetTargetGraphic(Graphic* value) {
  // The old graphic would otherwise keep its last tint.
  if (Graphic* old = target.Get(); old != nullptr && old != value) old->SetTint(Color::White());
  target = value;
  targetSet = true;
  RefreshTint();
}

void Selectable::SetColors(const SelectableColors& value) {
  tints = value;
  RefreshTint();
}

void Selectable::RefreshTint() {
  Graphic* g = targetGraphic();
  if (g == nullptr) return;
  if (!isActiveAndEnabled()) {
    g->SetTint(Color::White());
  } else if (!IsInteractable()) {
    g->SetTint(tints.disabled);
  } else {
    g->SetTint(pressed ? tints.pressed : tints.normal);
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed = true;
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Cleared without asking IsInteractable, so a press also ends if interactivity was lost
  // meanwhile.
  pressed = false;
  RefreshTint();
}

}  // namespace engine
