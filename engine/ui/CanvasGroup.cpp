// CanvasGroup settings and how they accumulate.
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

#include <algorithm>

namespace engine {

void CanvasGroup::Awake() { rect = &RectTransform::Of(gameObject()); }

void CanvasGroup::OnEnable() {
  // The layout walk finds groups through this pointer. Setting it only while enabled is what makes
  // a disabled group have no effect.
  if (RectTransform* r = rect.Get()) r->group = this;
  RefreshSelectables();
}

void CanvasGroup::OnDisable() {
  // Another group may have taken the slot meanwhile; its entry must stay.
  if (RectTransform* r = rect.Get(); r != nullptr && r->group == this) r->group = nullptr;
  RefreshSelectables();
}

// No refresh of selectables here: the next layout reads the alpha.
void CanvasGroup::SetAlpha(float value) { groupAlpha = std::clamp(value, 0.0f, 1.0f); }

void CanvasGroup::SetInteractable(bool value) {
  if (isInteractable == value) return;
  isInteractable = value;
  RefreshSelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (ignoreParents == value) return;
  ignoreParents = value;
  RefreshSelectables();
}

void CanvasGroup::RefreshSelectables() {
  if (!gameObject().activeInHierarchy()) return;
  for (Selectable* s : GetComponentsInChildren<Selectable>()) s->RefreshTint();
}

GroupState GroupState::With(const CanvasGroup& group) const {
  // Alpha 0.5 below 0.5 gives 0.25, or 0.5 if the lower group ignores its parents. That is also
  // the sole way to turn a false flag true again further down.
  if (group.ignoreParentGroups()) return {group.alpha(), group.interactable(), group.blocksRaycasts()};
  return {alpha * group.alpha(), interactable && group.interactable(), blocksRaycasts && group.blocksRaycasts()};
}

}  // namespace engine
