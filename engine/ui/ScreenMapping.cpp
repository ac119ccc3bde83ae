// Local-plane to screen mapping and the point-in-quad test used for pointer hits.
#include "engine/ui/ScreenMapping.hpp"

#include <cmath>

namespace engine {
namespace {

// Reduces a 4x4 matrix to a 3x3 projective map, which Map applies and Unmap inverts, both dividing
// by the third component. Corners yields a quad in perimeter order, the order QuadContains needs
// to test a point against each edge.
constexpr float kMinW = 1e-6f;

float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

ScreenMapping ScreenMapping::From(const Matrix4x4& s) {
  ScreenMapping out;
  // Matrices are indexed column first. Column 2 is skipped because local z is zero on the plane.
  out.m[0] = {s[0][0], s[0][1], s[0][3]};
  out.m[1] = {s[1][0], s[1][1], s[1][3]};
  out.m[2] = {s[3][0], s[3][1], s[3][3]};
  return out;
}

bool ScreenMapping::Map(const Vector2& local, Vector2& screen) const {
  const glm::vec3 h = m * glm::vec3(local, 1.0f);
  if (h.z <= kMinW) return false;
  screen = {h.x / h.z, h.y / h.z};
  return true;
}

bool ScreenMapping::Unmap(const Vector2& screen, Vector2& local) const {
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  const glm::vec3 h = glm::inverse(m) * glm::vec3(screen, 1.0f);
  if (std::abs(h.z) < 1e-12f) return false;
  local = {h.x / h.z, h.y / h.z};
  return true;
}

bool ScreenMapping::Corners(const Rect& r, std::array<Vector2, 4>& out) const {
  // These three entries produce w; at (0, 0, 1) w is 1 everywhere, so nothing needs dividing.
  if (m[0][2] == 0.0f && m[1][2] == 0.0f && m[2][2] == 1.0f) {
    // Affine (every overlay canvas): one corner and two edges.
    const Vector2 origin = Vector2(m[0]) * r.x + Vector2(m[1]) * r.y + Vector2(m[2]);
    const Vector2 across = Vector2(m[0]) * r.width;
    const Vector2 up = Vector2(m[1]) * r.height;
    out = {origin, origin + up, origin + across + up, origin + across};
    return true;
  }
  return Map({r.x, r.y}, out[0]) && Map({r.x, r.yMax()}, out[1]) && Map({r.xMax(), r.yMax()}, out[2]) &&
         Map({r.xMax(), r.y}, out[3]);
}

bool QuadContains(const std::array<Vector2, 4>& q, const Vector2& p) {
  // A rectangle of no area (zero width or height) contains nothing.
  const float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
  if (std::abs(area) < 1e-6f) return false;
  bool anyPositive = false;
  bool anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    // The sign tells the side of the edge. For the unit square and p = (2, 0.5), the left edge
    // gives -2 and the right edge 1, so p is outside. Zero sets neither flag, which keeps edges
    // included.
    const float c = Cross(q[i], q[(i + 1) % 4], p);
    anyPositive = anyPositive || c > 0.0f;
    anyNegative = anyNegative || c < 0.0f;
  }
  return !(anyPositive && anyNegative);
}

}  // namespace engine
