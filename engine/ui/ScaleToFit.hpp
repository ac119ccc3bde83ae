// ScaleToFit: shrinks its object (never grows it) so that its rectangle, at its design size,
// fits inside a reference rectangle with a margin. A screen's content is laid out once at the
// reference resolution and stays whole in wide, short or small windows.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class RectTransform;

class ScaleToFit final : public Component {
 public:
  Ref<RectTransform> reference;  // by default the parent rectangle
  float margin = 24.0f;          // layout units kept free on every side

  // The scale it sets now (otherwise done every frame).
  float Fit();
  void LateUpdate() override { Fit(); }
  void OnEnable() override { Fit(); }
};

}  // namespace engine
