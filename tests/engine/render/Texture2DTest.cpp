// Texture2D: JPEG encoding read back by the decoder, and bytes that are not an image.
#include "engine/render/Texture2D.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Texture2D, JpegOfAFlatImageDecodesToTheSameSizeAndColour) {
  // The height is not a multiple of the 8-pixel JPEG block, so the decoder has to cut the padding
  // to give back 10 rows.
  Texture2D image(24, 10);
  const Color color = Color::Hex(0x3080E0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.SetPixel(x, y, color);
    }
  }
  const std::vector<std::uint8_t> jpeg = image.EncodeToJPG();
  ASSERT_GT(jpeg.size(), 2u);
  // FF D8 is the marker that every JPEG stream starts with.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);

  Texture2D decoded;
  ASSERT_TRUE(decoded.LoadImage(jpeg));
  EXPECT_EQ(decoded.width(), 24);
  EXPECT_EQ(decoded.height(), 10);
  const Color read = decoded.GetPixel(12, 5);
  // JPEG is lossy, so each channel may be off by 0.03, about 7 steps of 255. Alpha is not stored
  // and must come back as exactly 1.
  EXPECT_NEAR(read.r, color.r, 0.03f);
  EXPECT_NEAR(read.g, color.g, 0.03f);
  EXPECT_NEAR(read.b, color.b, 0.03f);
  EXPECT_EQ(read.a, 1.0f);
}

TEST(Texture2D, BytesThatAreNotAnImageLeaveTheTextureUnchanged) {
  Texture2D texture(3, 2);
  texture.SetPixel(0, 0, Color::White());
  // Begins with the JPEG marker, so the bytes look like an image at first and fail only further
  // in.
  const std::uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0x00, 0x12};
  std::string error;
  EXPECT_FALSE(texture.LoadImage(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(texture.LoadImage({}, &error));
  EXPECT_EQ(texture.width(), 3);
  EXPECT_EQ(texture.height(), 2);
  EXPECT_EQ(texture.GetPixel(0, 0), Color::White());
  EXPECT_EQ(texture.GetPixel(3, 0), Color::Clear()) << "outside the image";
}

}  // namespace
}  // namespace engine
