// Graphic: a UI element that draws into its RectTransform and can be hit by pointers. Its
// drawn colour is color x tint (the tint belongs to the selectable that drives it) x the
// alpha of the canvas groups above. A graphic that is a raycast target receives pointer
// events even where it draws nothing or is fully transparent. One graphic per object.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/ui/UiDrawList.hpp"

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class TextRasterizer;

// What a graphic may need to know to produce its quads.
struct UiBuildContext {
  Rect rect;  // the graphic's rectangle, local units
  TextRasterizer* rasterizer = nullptr;
  float pixelsPerUnit = 1.0f;  // screen pixels per local unit of the canvas
};

class Graphic : public Component {
 public:
  const Color& color() const { return baseColor; }
  void SetColor(const Color& value) { baseColor = value; }
  float alpha() const { return baseColor.a; }
  void SetAlpha(float value) { baseColor.a = value; }
  const Color& tint() const { return tintColor; }
  void SetTint(const Color& value) { tintColor = value; }
  bool raycastTarget() const { return isRaycastTarget; }
  void SetRaycastTarget(bool value) { isRaycastTarget = value; }

  RectTransform& rectTransform();
  // The root canvas the graphic is drawn on, or null.
  Canvas* canvas();

  // Appends the graphic's quads in its local units.
  virtual void PopulateQuads(const UiBuildContext& context, std::vector<UiLocalQuad>& out) = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color baseColor = Color::White();
  Color tintColor = Color::White();
  bool isRaycastTarget = true;
  Ref<RectTransform> rect;
};

}  // namespace engine
