// Graphic registration with its RectTransform.
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// Binds a graphic to its object's RectTransform, added if missing, and stores itself there while
// enabled.
void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() {
  if (!rect) rect = &RectTransform::Of(gameObject());
  return *rect;
}

Canvas* Graphic::canvas() { return rectTransform().canvas(); }

void Graphic::OnEnable() { rectTransform().graphic = this; }

void Graphic::OnDisable() {
  // Another graphic may have taken the slot since, so only this one's own entry is cleared.
  if (RectTransform* r = rect.Get(); r != nullptr && r->graphic == this) r->graphic = nullptr;
}

}  // namespace engine
