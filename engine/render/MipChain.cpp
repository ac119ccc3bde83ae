// MipChain: 2 × 2 box filter per level; an odd last row or column folds into its neighbour.
#include "engine/render/MipChain.hpp"

#include <algorithm>

namespace engine {
namespace {

void Halve(const std::uint8_t* from, glm::ivec2 fromSize, MipLevel& to) {
  to.size = glm::max(fromSize / 2, glm::ivec2(1));
  to.pixels.resize(static_cast<std::size_t>(to.size.x) * to.size.y * 4);
  // Each target pixel covers the source pixels [2x, 2x+span) in x, likewise in y: span 2,
  // or 3 at the end of an odd side, or 1 along a side that is already 1.
  for (int y = 0; y < to.size.y; ++y) {
    const int y0 = std::min(2 * y, fromSize.y - 1);
    const int y1 = (y + 1 == to.size.y) ? fromSize.y : std::min(2 * y + 2, fromSize.y);
    for (int x = 0; x < to.size.x; ++x) {
      const int x0 = std::min(2 * x, fromSize.x - 1);
      const int x1 = (x + 1 == to.size.x) ? fromSize.x : std::min(2 * x + 2, fromSize.x);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = from + (static_cast<std::size_t>(sy) * fromSize.x + sx) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const auto n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* out = to.pixels.data() + (static_cast<std::size_t>(y) * to.size.x + x) * 4;
      for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
}

}  // namespace

void MipChain::Build(std::span<const std::uint8_t> pixels, glm::ivec2 size) {
  count = 0;
  if (size.x <= 0 || size.y <= 0 || pixels.size() < static_cast<std::size_t>(size.x) * size.y * 4) return;
  const std::uint8_t* from = pixels.data();
  glm::ivec2 fromSize = size;
  while (fromSize.x > 1 || fromSize.y > 1) {
    if (levels.size() == count) levels.emplace_back();
    MipLevel& level = levels[count++];
    Halve(from, fromSize, level);
    from = level.pixels.data();
    fromSize = level.size;
  }
}

}  // namespace engine
