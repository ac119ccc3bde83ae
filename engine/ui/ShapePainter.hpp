// ShapePainter: paints anti-aliased shapes into a texture from signed distance functions, so
// that icons, panels and badges can be made by code at any size. Coordinates are pixels of the
// texture from its lower-left corner; a distance is negative inside a shape. Each Fill blends
// its colour over what is there by the shape's coverage of the pixel.
//
//   ShapePainter p(128, 128);
//   p.Fill(sdf::Circle({64, 64}, 50), Color::White());
//   p.Fill(sdf::Ring({64, 64}, 40, 6), Color::Hex(0x2F3345));
//   auto texture = p.Finish("Badge");
#pragma once

#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Texture2D.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine {

using Sdf = std::function<float(const Vector2&)>;

namespace sdf {

Sdf Circle(Vector2 centre, float radius);
// An annulus of `thickness` centred on the circle of `radius`.
Sdf Ring(Vector2 centre, float radius, float thickness);
// A box of half extents `half` with corners rounded by `corner`.
Sdf RoundedBox(Vector2 centre, Vector2 half, float corner);
// A stroke from a to b with round ends.
Sdf Capsule(Vector2 a, Vector2 b, float radius);
Sdf Triangle(Vector2 a, Vector2 b, Vector2 c);
// A star of `points` tips between radii `outer` and `inner`, one tip straight up.
Sdf Star(Vector2 centre, float outer, float inner, int points = 5);
// The part of a ring between two angles (degrees, counter-clockwise from +x), round ends.
Sdf Arc(Vector2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
// Both shapes; only the first minus the second; the shape grown by r (corners rounded).
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Grow(Sdf a, float r);
// The shape turned about `pivot` by `degrees`, counter-clockwise.
Sdf Rotate(Sdf a, Vector2 pivot, float degrees);

}  // namespace sdf

class ShapePainter {
 public:
  ShapePainter(int width, int height);

  int width() const { return size.x; }
  int height() const { return size.y; }

  void Fill(const Sdf& shape, const Color& color);
  // A vertical gradient from `bottom` to `top` inside the shape.
  void FillGradient(const Sdf& shape, const Color& bottom, const Color& top);
  // Clears the shape's area to transparent (a cut-out), with soft edges.
  void Erase(const Sdf& shape);

  std::shared_ptr<Texture2D> Finish(std::string name);

 private:
  void Blend(const Sdf& shape, const std::function<Color(int, int)>& colorAt);

  Vector2Int size;
  std::shared_ptr<Texture2D> texture;
};

}  // namespace engine
