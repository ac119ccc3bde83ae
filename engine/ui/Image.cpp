// Image quads: plain, bar fills and radial fills, with texture coordinates from the sprite.
#include "engine/ui/Image.hpp"

#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Turns a sprite and fill settings into textured quads in local units. PopulateQuads fits the
// rectangle to the sprite's aspect, then emits one quad for a plain image or a bar, or hands a
// partial radial fill to FillRadial, which emits up to four. Both build their quads through Quad,
// which derives texture coordinates from the fitted rectangle. The clamp here keeps the amount
// within 0 to 1, as the fill arithmetic expects.
void Image::SetFillAmount(float value) { amount = std::clamp(value, 0.0f, 1.0f); }

Rect Image::drawRect() { return FitRect(rectTransform().rect()); }

Rect Image::FitRect(const Rect& r) const {
  if (!keepAspect || !picture || picture->size.x <= 0.0f || picture->size.y <= 0.0f || r.width == 0.0f ||
      r.height == 0.0f) {
    return r;
  }
  const float aspect = picture->size.x / picture->size.y;
  Vector2 size = r.size();
  // Shrinks whichever side is too long for the sprite; copysign keeps a negative width or height
  // negative.
  if (std::abs(size.x / size.y) > aspect) {
    size.x = std::copysign(std::abs(size.y) * aspect, size.x);
  } else {
    size.y = std::copysign(std::abs(size.x) / aspect, size.y);
  }
  // The pivot is the fraction of the rectangle that sits at the local origin.
  const Vector2 pivot = r.width != 0.0f && r.height != 0.0f ? -r.position() / r.size() : Vector2(0.5f);
  // Shares the freed space out by the pivot, which therefore stays at the local origin. A square
  // sprite in a 200x100 rectangle with a centred pivot becomes 100 wide, and x goes from -100 to
  // -100 + 100 * 0.5 = -50.
  const Vector2 at = r.position() + (r.size() - size) * pivot;
  return {at.x, at.y, size.x, size.y};
}

UiLocalQuad Image::Quad(const Rect& area, Vector2 a, Vector2 b, Vector2 c, Vector2 d) const {
  // Coordinates are measured against the whole area, not the visible part, so a partial fill crops
  // the sprite instead of squeezing it.
  const Rect uv = picture ? picture->uv : Rect{0.0f, 0.0f, 1.0f, 1.0f};
  auto toUv = [&](const Vector2& p) {
    const float fx = area.width != 0.0f ? (p.x - area.x) / area.width : 0.0f;
    const float fy = area.height != 0.0f ? (p.y - area.y) / area.height : 0.0f;
    return Vector2(uv.x + fx * uv.width, uv.y + fy * uv.height);
  };
  UiLocalQuad q;
  q.texture = picture ? picture->texture : TextureId::None;
  const Vector2 points[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) q.vertices[i] = {points[i], toUv(points[i])};
  return q;
}

void Image::PopulateQuads(const UiBuildContext& context, std::vector<UiLocalQuad>& out) {
  const Rect area = FitRect(context.rect);
  const bool filled = imageType == ImageType::Filled;
  if (filled && amount <= 0.0f) return;
  Rect shown = area;
  // A full amount skips this block, so even a radial fill then costs a single quad.
  if (filled && amount < 1.0f) {
    if (method == FillMethod::Radial360) {
      FillRadial(area, out);
      return;
    }
    if (method == FillMethod::Horizontal) {
      shown.width = area.width * amount;
      // Any origin other than Right fills from the left; likewise any but Top fills from the
      // bottom below.
      if (origin == FillOrigin::Right) shown.x = area.xMax() - shown.width;
    } else {
      shown.height = area.height * amount;
      if (origin == FillOrigin::Top) shown.y = area.yMax() - shown.height;
    }
  }
  out.push_back(Quad(area, {shown.x, shown.y}, {shown.x, shown.yMax()}, {shown.xMax(), shown.yMax()},
                     {shown.xMax(), shown.y}));
}

// The sweep is cut into the four quadrants around the centre; the angle is measured in the
// rectangle's normalised space, so half of a quadrant's share always reaches its corner.
void Image::FillRadial(const Rect& area, std::vector<UiLocalQuad>& out) const {
  const Vector2 centre = area.center();
  const Vector2 half = area.size() * 0.5f;
  // Scales a unit axis to the half extent it points along, giving the step from the centre to that
  // side.
  auto reach = [&](const Vector2& axis) { return axis * (std::abs(axis.x) * half.x + std::abs(axis.y) * half.y); };
  auto turn = [&](const Vector2& v) { return clockwise ? Vector2(v.y, -v.x) : Vector2(-v.y, v.x); };
  Vector2 u{0.0f, 1.0f};
  if (origin == FillOrigin::Left) u = {-1.0f, 0.0f};
  if (origin == FillOrigin::Right) u = {1.0f, 0.0f};
  if (origin == FillOrigin::Bottom) u = {0.0f, -1.0f};
  constexpr float quarter = std::numbers::pi_v<float> * 0.5f;
  for (int k = 0; k < 4; ++k) {
    // Quadrant k's part of the sweep: an amount of 0.375 is 1.5 quadrants, so the shares are 1,
    // 0.5 and then 0, which ends the loop.
    const float share = std::clamp(amount * 4.0f - static_cast<float>(k), 0.0f, 1.0f);
    if (share <= 0.0f) break;
    const Vector2 v = turn(u);
    const Vector2 alongU = reach(u);
    const Vector2 alongV = reach(v);
    const Vector2 edge = centre + alongU;
    const Vector2 corner = edge + alongV;
    const float angle = share * quarter;
    if (share >= 1.0f) {
      out.push_back(Quad(area, centre, edge, corner, centre + alongV));
    } else if (angle <= quarter * 0.5f) {
      // Up to the corner the sweep is a triangle, so the last point is repeated to fill the quad.
      const Vector2 hit = edge + alongV * std::tan(angle);
      out.push_back(Quad(area, centre, edge, hit, hit));
    } else {
      // Past the corner the ray meets the next side instead. A share of 0.75 leaves 22.5 degrees
      // to that axis, so the hit lies tan(22.5) = 0.41 of the way back along u.
      const Vector2 hit = centre + alongU * std::tan(quarter - angle) + alongV;
      out.push_back(Quad(area, centre, edge, corner, hit));
    }
    u = v;
  }
}

}  // namespace engine
