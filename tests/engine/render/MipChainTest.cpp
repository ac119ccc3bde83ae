// MipChain: level sizes down to 1 × 1, the box filter's averages (an odd edge folded into its
// neighbour), and no levels for images that have none.
#include "engine/render/MipChain.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
