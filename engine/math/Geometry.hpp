// Small geometric records: rays and rectangles, plus bounds and colours.
#pragma once

#include "engine/math/Bounds.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"

namespace engine {

// Plain value records whose derived points are computed from the stored fields on each call, so
// the fields can be changed freely. GetPoint measures real distance only when direction has unit
// length, which nothing here enforces.
struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // All four edges count as inside, so a point on the shared edge of two rectangles is in both.
  bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
