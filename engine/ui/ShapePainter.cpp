// Signed distance functions and their anti-aliased painting into a texture.
#include "engine/ui/ShapePainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {
namespace sdf {
namespace {

// Builds shapes as closures returning a signed distance and paints them by sampling that distance
// at pixel centres. Union, Subtract, Grow and Rotate wrap other closures, so shapes can be nested
// before painting. Fill and FillGradient share Blend and differ only in the colour callback, while
// Erase lowers alpha. Painting acts on what the texture already holds, so the order of calls
// matters.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 pa = p - a;
  const Vector2 ba = b - a;
  // The floor on the squared length covers a equal to b: h becomes 0 and the result is the
  // distance to that point.
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Distance to a closed polygon, negative inside (even-odd rule).
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
  // Needs at least one corner. Distances stay squared until the end, so one square root is enough.
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vector2 e = v[j] - v[i];
    const Vector2 w = p - v[i];
    const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge crossed by a ray from p towards +x flips the state. The strict comparisons count a
    // shared corner once and skip horizontal edges, so the division by the y difference cannot be
    // by zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

Vector2 Polar(Vector2 centre, float radius, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return centre + radius * Vector2(std::cos(a), std::sin(a));
}

}  // namespace

Sdf Circle(Vector2 centre, float radius) {
  return [=](const Vector2& p) { return glm::length(p - centre) - radius; };
}

Sdf Ring(Vector2 centre, float radius, float thickness) {
  return [=](const Vector2& p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; };
}

Sdf RoundedBox(Vector2 centre, Vector2 half, float corner) {
  return [=](const Vector2& p) {
    // Symmetry folds p into one quadrant, measured from the centre of the corner's circle. With
    // half (10, 5) and corner 2, the box centre gives q = (-8, -3) and a result of 0 - 3 - 2 = -5,
    // the distance to the nearest side.
    const Vector2 q = glm::abs(p - centre) - half + Vector2(corner);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
  };
}

Sdf Capsule(Vector2 a, Vector2 b, float radius) {
  return [=](const Vector2& p) { return SegmentDistance(p, a, b) - radius; };
}

Sdf Triangle(Vector2 a, Vector2 b, Vector2 c) {
  const std::vector<Vector2> corners{a, b, c};
  return [corners](const Vector2& p) { return PolygonDistance(p, corners); };
}

Sdf Star(Vector2 centre, float outer, float inner, int points) {
  std::vector<Vector2> corners;
  const int count = std::max(points, 2);
  for (int i = 0; i < count * 2; ++i) {
    // Even steps are tips and odd ones notches. Five points give steps of 36 degrees, starting at
    // 90.
    corners.push_back(Polar(centre, i % 2 == 0 ? outer : inner, 90.0f + 180.0f * static_cast<float>(i) / count));
  }
  return [corners](const Vector2& p) { return PolygonDistance(p, corners); };
}

Sdf Arc(Vector2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
  const Vector2 from = Polar(centre, radius, fromDegrees);
  const Vector2 to = Polar(centre, radius, toDegrees);
  return [=](const Vector2& p) {
    const Vector2 d = p - centre;
    // atan2 gives -180 to 180, so whole turns are added until the angle is not below fromDegrees.
    // For an arc from 200 to 300, a point at -90 becomes 270 and falls within the sweep.
    float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    while (angle < fromDegrees) angle += 360.0f;
    if (angle <= toDegrees) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
    return std::min(glm::length(p - from), glm::length(p - to)) - thickness * 0.5f;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](const Vector2& p) { return std::min(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so the maximum is negative only inside a and outside
  // b.
  return [a = std::move(a), b = std::move(b)](const Vector2& p) { return std::max(a(p), -b(p)); };
}

Sdf Grow(Sdf a, float r) {
  return [a = std::move(a), r](const Vector2& p) { return a(p) - r; };
}

Sdf Rotate(Sdf a, Vector2 pivot, float degrees) {
  // The sample point is turned backwards instead of the shape forwards, hence the minus sign.
  const float r = -degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return [a = std::move(a), pivot, c, s](const Vector2& p) {
    const Vector2 d = p - pivot;
    return a(pivot + Vector2(c * d.x - s * d.y, s * d.x + c * d.y));
  };
}

}  // namespace sdf

// The texture is sized from `size`, which must stay declared before it so that it is initialized
// first.
ShapePainter::ShapePainter(int width, int height)
    : size(std::max(width, 1), std::max(height, 1)), texture(std::make_shared<Texture2D>(size.x, size.y)) {}

void ShapePainter::Blend(const Sdf& shape, const std::function<Color(int, int)>& colorAt) {
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // The edge is a ramp one pixel wide: a distance of -0.5 gives full coverage, 0 gives half,
      // 0.2 gives 0.3 and 0.5 gives none.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      const Color c = colorAt(x, y);
      const Color32 was = texture->GetPixel(x, y);
      const float srcA = c.a * coverage;
      const float dstA = was.a / 255.0f;
      // Colours are stored without alpha multiplied in, so each channel is weighted by alpha and
      // divided by outA. White at half alpha over opaque black gives 0.5, stored as 128.
      const float outA = srcA + dstA * (1.0f - srcA);
      auto channel = [&](float src, std::uint8_t dst) {
        const float value = outA > 0.0f ? (src * srcA + dst / 255.0f * dstA * (1.0f - srcA)) / outA : 0.0f;
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
      };
      texture->SetPixel(x, y,
                        {channel(c.r, was.r), channel(c.g, was.g), channel(c.b, was.b),
                         static_cast<std::uint8_t>(std::lround(outA * 255.0f))});
    }
  }
}

void ShapePainter::Fill(const Sdf& shape, const Color& color) {
  Blend(shape, [&color](int, int) { return color; });
}

void ShapePainter::FillGradient(const Sdf& shape, const Color& bottom, const Color& top) {
  // Dividing by the last row's index lets the top row reach `top` exactly; the floor of 1 covers a
  // texture one pixel high.
  const float h = static_cast<float>(std::max(size.y - 1, 1));
  Blend(shape, [&](int, int y) { return Color::Lerp(bottom, top, static_cast<float>(y) / h); });
}

void ShapePainter::Erase(const Sdf& shape) {
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      const float keep = 1.0f - std::clamp(0.5f - d, 0.0f, 1.0f);
      Color32 was = texture->GetPixel(x, y);
      was.a = static_cast<std::uint8_t>(std::lround(was.a * keep));
      texture->SetPixel(x, y, was);
    }
  }
}

std::shared_ptr<Texture2D> ShapePainter::Finish(std::string name) {
  texture->name = std::move(name);
  // The painter keeps sharing this texture, so painting after Finish still changes it.
  return texture;
}

}  // namespace engine
