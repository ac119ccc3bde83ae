// Texture2D codecs: PNG and JPEG round trips keep size, orientation and colours; bad data
// is refused without touching the texture.
#include "engine/render/Texture2D.hpp"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Red bottom half, blue top half, a green pixel in the lower-left corner, alpha varying.
Texture2D TestImage(int w, int h) {
  Texture2D tex(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      tex.SetPixel(x, y, y < h / 2 ? Color32{230, 40, 40, static_cast<std::uint8_t>(x * 255 / (w - 1))}
                                   : Color32{40, 60, 220, 255});
  tex.SetPixel(0, 0, {0, 255, 0, 255});
  return tex;
}

TEST(Texture2DTest, PngRoundTripIsExact) {
  const Texture2D source = TestImage(13, 8);
  const std::vector<std::uint8_t> png = source.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  Texture2D decoded;
  std::string error;
  ASSERT_TRUE(decoded.LoadImage(png, &error)) << error;
  ASSERT_EQ(decoded.Width(), 13);
  ASSERT_EQ(decoded.Height(), 8);
  EXPECT_TRUE(std::equal(source.Pixels().begin(), source.Pixels().end(), decoded.Pixels().begin()));
}

TEST(Texture2DTest, JpegRoundTripKeepsSizeOrientationAndColours) {
  const Texture2D source = TestImage(64, 48);
  const std::vector<std::uint8_t> low = source.EncodeToJPG(10);
  const std::vector<std::uint8_t> high = source.EncodeToJPG(95);
  ASSERT_FALSE(low.empty());
  EXPECT_LT(low.size(), high.size());

  Texture2D decoded;
  ASSERT_TRUE(decoded.LoadImage(high));
  ASSERT_EQ(decoded.Width(), 64);
  ASSERT_EQ(decoded.Height(), 48);
  auto near = [](Color32 a, Color32 b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
  };
  EXPECT_TRUE(near(decoded.GetPixel(32, 5), {230, 40, 40, 255}));   // bottom stays red
  EXPECT_TRUE(near(decoded.GetPixel(32, 42), {40, 60, 220, 255}));  // top stays blue
  EXPECT_EQ(decoded.GetPixel(32, 5).a, 255);                        // JPEG has no alpha
}

TEST(Texture2DTest, BadDataIsRefusedAndTheTextureKept) {
  const Texture2D original = TestImage(4, 4);
  std::vector<std::uint8_t> truncated = original.EncodeToPNG();
  truncated.resize(truncated.size() / 2);
  const std::vector<std::vector<std::uint8_t>> bad = {
      {}, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, truncated};
  for (const auto& bytes : bad) {
    Texture2D tex = original;
    std::string error;
    EXPECT_FALSE(tex.LoadImage(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(tex.Width(), 4);
    EXPECT_TRUE(std::equal(tex.Pixels().begin(), tex.Pixels().end(), original.Pixels().begin()));
  }
  EXPECT_TRUE(Texture2D().EncodeToPNG().empty());
}

}  // namespace
}  // namespace engine
