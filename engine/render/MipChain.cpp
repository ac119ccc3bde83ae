// MipChain: 2 × 2 box filter per level; an odd last row or column folds into its neighbour.
#include "engine/render/MipChain.hpp"

#include <algorithm>

namespace engine {
namespace {

// One box of the target, over the source pixels [x0, x1) × [y0, y1).
void Average(const std::uint8_t* from, int fromWidth, int x0, int x1, int y0, int y1, std::uint8_t* out) {
  unsigned sum[4] = {0, 0, 0, 0};
  for (int sy = y0; sy < y1; ++sy)
    for (int sx = x0; sx < x1; ++sx) {
      const std::uint8_t* p = from + (static_cast<std::size_t>(sy) * fromWidth + sx) * 4;
      for (int c = 0; c < 4; ++c) sum[c] += p[c];
    }
  const auto n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
  for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
}

void Halve(const std::uint8_t* from, glm::ivec2 fromSize, MipLevel& to) {
  to.size = glm::max(fromSize / 2, glm::ivec2(1));
  to.pixels.resize(static_cast<std::size_t>(to.size.x) * to.size.y * 4);
  // Each target pixel covers the source pixels [2x, 2x+span) in x, likewise in y: span 2,
  // or 3 at the end of an odd side, or 1 along a side that is already 1.
  const bool pairsX = fromSize.x >= 2, pairsY = fromSize.y >= 2;
  // Targets whose box is exactly 2 × 2 (all but an odd side's last) take the plain sum.
  const int plainX = pairsX ? to.size.x - (fromSize.x % 2) : 0;
  const int plainY = pairsY ? to.size.y - (fromSize.y % 2) : 0;
  for (int y = 0; y < to.size.y; ++y) {
    const int y0 = std::min(2 * y, fromSize.y - 1);
    const int y1 = (y + 1 == to.size.y) ? fromSize.y : std::min(2 * y + 2, fromSize.y);
    std::uint8_t* row = to.pixels.data() + static_cast<std::size_t>(y) * to.size.x * 4;
    int x = 0;
    if (y < plainY) {
      const std::uint8_t* top = from + static_cast<std::size_t>(y0) * fromSize.x * 4;
      const std::uint8_t* bottom = top + static_cast<std::size_t>(fromSize.x) * 4;
      for (; x < plainX; ++x)
        for (int c = 0; c < 4; ++c) {
          const int i = 8 * x + c;
          row[4 * x + c] = static_cast<std::uint8_t>((top[i] + top[i + 4] + bottom[i] + bottom[i + 4] + 2u) / 4u);
        }
    }
    for (; x < to.size.x; ++x) {
      const int x0 = std::min(2 * x, fromSize.x - 1);
      const int x1 = (x + 1 == to.size.x) ? fromSize.x : std::min(2 * x + 2, fromSize.x);
      Average(from, fromSize.x, x0, x1, y0, y1, row + 4 * x);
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
