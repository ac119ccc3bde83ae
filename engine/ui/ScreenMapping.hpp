// ScreenMapping: the projective map from the plane of a UI rectangle (local x, y) to screen
// pixels, taken from a 4x4 local-to-screen matrix. Exact for overlay canvases and for
// canvases seen through a perspective camera, tilted or not.
#pragma once

#include "engine/math/Geometry.hpp"

#include <array>

namespace engine {

struct ScreenMapping {
  glm::mat3 m{1.0f};  // (x, y, 1) -> homogeneous screen point

  // `localToScreen` maps local points to (x * w, y * w, z, w) with x, y in pixels.
  static ScreenMapping From(const Matrix4x4& localToScreen);

  // False when the point is behind the camera.
  bool Map(const Vector2& local, Vector2& screen) const;
  // False when the plane is seen edge-on.
  bool Unmap(const Vector2& screen, Vector2& local) const;
  // Corners bottom left, top left, top right, bottom right; false if any is behind the camera.
  bool Corners(const Rect& rect, std::array<Vector2, 4>& out) const;
};

// Whether `p` lies in the convex quadrilateral `q` (either winding), edges included; a
// quadrilateral of no area contains nothing.
bool QuadContains(const std::array<Vector2, 4>& q, const Vector2& p);

}  // namespace engine
