// UiDrawList: what the UI toolkit draws in a frame, as the renderer's UI quads: screen pixels
// (origin bottom left), back to front, with colours that already carry every tint and
// canvas-group alpha. Quads without a texture draw in flat colour; glyph textures are white
// with their coverage in alpha, so the quad colour tints them.
#pragma once

#include "engine/render/DrawList.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct UiDrawList {
  std::vector<UiQuad> quads;  // back to front
  std::int64_t frame = -1;    // Time::frameCount() when it was built
};

// A quad in the local rectangle space of one graphic, before it is mapped to the screen.
struct UiLocalQuad {
  std::array<UiVertex, 4> vertices{};  // positions in the graphic's local units
  TextureId texture = TextureId::None;
};

}  // namespace engine
