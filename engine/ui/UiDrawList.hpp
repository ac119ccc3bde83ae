// UiDrawList: what the UI toolkit hands a render backend each frame, as plain data. Quads in
// screen pixels (origin bottom left), back to front, with colours that already carry every
// tint and canvas-group alpha. No graphics API here.
#pragma once

#include "engine/math/Geometry.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// A texture known to the backend; 0 means none (the quad is drawn in flat colour, as if its
// texture were opaque white). Glyph bitmaps are white with their coverage in alpha, so the
// quad colour tints them.
using TextureHandle = std::uint32_t;

struct UiVertex {
  Vector2 position{0.0f};  // screen pixels, origin bottom left
  Vector2 uv{0.0f};        // texture coordinates, (0, 0) at the top left of the texture
};

// A convex quadrilateral drawn as the triangles (0, 1, 2) and (0, 2, 3). A rectangle's
// vertices run bottom left, top left, top right, bottom right; mirrored elements and fill
// pieces can wind either way, so draw without face culling. A triangle repeats its last
// vertex.
struct UiQuad {
  std::array<UiVertex, 4> vertices{};
  Color color = Color::White();  // straight (not premultiplied) alpha
  TextureHandle texture = 0;
  std::uint64_t source = 0;  // instance id of the Graphic that produced the quad
};

struct UiDrawList {
  std::vector<UiQuad> quads;  // back to front
  std::int64_t frame = -1;    // Time::frameCount() when it was built
};

// A quad in the local rectangle space of one graphic, before it is mapped to the screen.
struct UiLocalQuad {
  std::array<UiVertex, 4> vertices{};  // positions in the graphic's local units
  TextureHandle texture = 0;
};

}  // namespace engine
