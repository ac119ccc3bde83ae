// Image: a sprite, or a flat colour when it has none, stretched over its rectangle. Filled
// images show a part of it: a horizontal or vertical bar, or a radial sweep around the
// centre, covering fillAmount of the whole.
#pragma once

#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSprite.hpp"

#include <optional>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left or Right. Vertical: Bottom or Top. Radial360: the
// direction from the centre at which the sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  const std::optional<UiSprite>& sprite() const { return picture; }
  void SetSprite(std::optional<UiSprite> value) { picture = value; }
  ImageType type() const { return imageType; }
  void SetType(ImageType value) { imageType = value; }
  FillMethod fillMethod() const { return method; }
  void SetFillMethod(FillMethod value) { method = value; }
  float fillAmount() const { return amount; }
  void SetFillAmount(float value);
  FillOrigin fillOrigin() const { return origin; }
  void SetFillOrigin(FillOrigin value) { origin = value; }
  bool fillClockwise() const { return clockwise; }
  void SetFillClockwise(bool value) { clockwise = value; }
  // Fit the sprite inside the rectangle at its own aspect ratio, placed by the pivot.
  bool preserveAspect() const { return keepAspect; }
  void SetPreserveAspect(bool value) { keepAspect = value; }

  // The rectangle the picture covers (local units), after preserveAspect.
  Rect drawRect();

  void PopulateQuads(const UiBuildContext& context, std::vector<UiLocalQuad>& out) override;

 private:
  Rect FitRect(const Rect& r) const;
  void FillRadial(const Rect& area, std::vector<UiLocalQuad>& out) const;
  UiLocalQuad Quad(const Rect& area, Vector2 a, Vector2 b, Vector2 c, Vector2 d) const;

  std::optional<UiSprite> picture;
  ImageType imageType = ImageType::Simple;
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;
  FillOrigin origin = FillOrigin::Left;
  bool clockwise = true;
  bool keepAspect = false;
};

}  // namespace engine
