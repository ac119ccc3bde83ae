// Uniform shrinking of a rectangle into its reference.
#include "engine/ui/ScaleToFit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {

// Divides the reference size, less the margins, by the object's own rectangle and applies the
// smaller ratio as a uniform local scale.
float ScaleToFit::Fit() {
  RectTransform* own = RectTransform::Find(gameObject());
  RectTransform* area = reference ? reference.Get() : (own != nullptr ? own->parentRect() : nullptr);
  if (own == nullptr || area == nullptr) return 1.0f;
  const Rect available = area->rect();
  const Rect design = own->rect();
  if (design.width <= 0.0f || design.height <= 0.0f) return 1.0f;
  // The smaller ratio fits both axes: an 800 by 600 area with margin 24 and a 1000 by 500 design
  // gives min(0.752, 1.104) = 0.752.
  const float scale = std::clamp(std::min((available.width - 2.0f * margin) / design.width,
                                          (available.height - 2.0f * margin) / design.height),
                                 0.05f, 1.0f);
  if (transform().localScale().x != scale) transform().SetLocalScale(Vector3(scale, scale, 1.0f));
  return scale;
}

}  // namespace engine
