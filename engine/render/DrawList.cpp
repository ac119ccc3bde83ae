// DrawList: the rectangle form of a UI quad.
#include "engine/render/DrawList.hpp"

#include <cmath>

namespace engine {

// Builds a UI quad from a rectangle by turning its four corner offsets about the centre and
// pairing each with its texture corner.
UiQuad UiQuadFromRect(const UiRect& r) {
  const glm::vec2 center(r.rect.x + r.rect.width * 0.5f, r.rect.y + r.rect.height * 0.5f);
  const glm::vec2 half(r.rect.width * 0.5f, r.rect.height * 0.5f);
  const float c = std::cos(r.rotation), s = std::sin(r.rotation);
  // `uvs` must list the corners in this same order, or the texture would turn or mirror.
  const glm::vec2 corners[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
  const glm::vec2 uvs[4] = {{r.uv.x, r.uv.y}, {r.uv.x, r.uv.w}, {r.uv.z, r.uv.w}, {r.uv.z, r.uv.y}};
  UiQuad quad{.color = r.color, .texture = r.texture, .clip = r.clip, .source = r.source};
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = corners[i];
    // A quarter turn takes offset (2, 1) to (-1, 2).
    quad.vertices[i] = {center + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c), uvs[i]};
  }
  return quad;
}

}  // namespace engine
