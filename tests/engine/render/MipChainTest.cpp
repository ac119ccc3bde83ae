// MipChain: level sizes down to 1 × 1, the box filter's averages (an odd edge folded into its
// neighbour), and no levels for images that have none.
#include "engine/render/MipChain.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> Grey(const std::vector<std::uint8_t>& values) {
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t v : values) rgba.insert(rgba.end(), {v, v, v, 255});
  return rgba;
}

TEST(MipChain, HalvesDownToOnePixelAveragingEachBlock) {
  MipChain chain;
  // 5 x 2: columns 0-1, 2-4 (the odd last one folds in) per row pair.
  const std::vector<std::uint8_t> image = Grey({0, 10, 20, 30, 40,  //
                                                100, 110, 120, 130, 140});
  chain.Build(image, {5, 2});
  ASSERT_EQ(chain.Levels().size(), 2u);
  EXPECT_EQ(chain.Levels()[0].size, glm::ivec2(2, 1));
  EXPECT_EQ(chain.Levels()[1].size, glm::ivec2(1, 1));
  EXPECT_EQ(chain.Levels()[0].pixels, Grey({55, 80}));  // (0+10+100+110)/4, (20..40 + 120..140)/6
  EXPECT_EQ(chain.Levels()[1].pixels, Grey({68}));      // (55+80)/2, rounded
}

TEST(MipChain, ATallStripAndImagesWithoutLevels) {
  MipChain chain;
  chain.Build(Grey({0, 100, 200, 255}), {1, 4});
  ASSERT_EQ(chain.Levels().size(), 2u);
  EXPECT_EQ(chain.Levels()[0].size, glm::ivec2(1, 2));
  EXPECT_EQ(chain.Levels()[0].pixels, Grey({50, 228}));
  EXPECT_EQ(chain.Levels()[1].pixels, Grey({139}));

  chain.Build(Grey({7}), {1, 1});
  EXPECT_TRUE(chain.Levels().empty());
  chain.Build({}, {0, 0});
  EXPECT_TRUE(chain.Levels().empty());
  chain.Build(Grey({1, 2}), {4, 4});  // fewer bytes than the size says
  EXPECT_TRUE(chain.Levels().empty());
}

// Each level from the definition: target pixel (x, y) averages the source box [2x, 2x + 2) in
// each direction, the last box of an odd side taking the side's last pixel too, rounded.
std::vector<std::uint8_t> BoxOf(const std::vector<std::uint8_t>& from, glm::ivec2 fromSize, glm::ivec2 size) {
  std::vector<std::uint8_t> out;
  auto span = [](int i, int to, int from) {
    const int begin = std::min(2 * i, from - 1);
    return std::pair{begin, i + 1 == to ? from : std::min(2 * i + 2, from)};
  };
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const auto [x0, x1] = span(x, size.x, fromSize.x);
      const auto [y0, y1] = span(y, size.y, fromSize.y);
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += from[(static_cast<std::size_t>(sy) * fromSize.x + sx) * 4 + c];
        const auto n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
        out.push_back(static_cast<std::uint8_t>((sum + n / 2) / n));
      }
    }
  return out;
}

TEST(MipChain, EveryLevelOfNoiseImagesOfEvenAndOddSidesIsTheRoundedBoxAverage) {
  std::mt19937 random(11);
  MipChain chain;
  for (const glm::ivec2 size : {glm::ivec2(2, 2), glm::ivec2(3, 3), glm::ivec2(7, 2), glm::ivec2(2, 9),
                                glm::ivec2(1, 6), glm::ivec2(6, 1), glm::ivec2(16, 16), glm::ivec2(17, 12),
                                glm::ivec2(31, 33), glm::ivec2(192, 192), glm::ivec2(255, 100)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size.x) * size.y * 4);
    for (std::uint8_t& byte : image) byte = static_cast<std::uint8_t>(random());
    chain.Build(image, size);
    std::vector<std::uint8_t> from = image;
    glm::ivec2 fromSize = size;
    for (const MipLevel& level : chain.Levels()) {
      ASSERT_EQ(level.size, glm::max(fromSize / 2, glm::ivec2(1)));
      ASSERT_EQ(level.pixels, BoxOf(from, fromSize, level.size)) << "level " << level.size.x << " x " << level.size.y;
      from = level.pixels;
      fromSize = level.size;
    }
    EXPECT_EQ(fromSize, glm::ivec2(1, 1));
  }
}

}  // namespace
}  // namespace engine
