// The UI's pictures as sprites: a picture with a side that is a power of two is drawn from a
// texture with no such side, its sprite showing exactly the picture's pixels; others are
// drawn from themselves.
#include "game/ui/UiArt.hpp"

#include <bit>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/NullRenderDevice.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::UI::Art {
namespace {

// Expects a side of 0 or more; the cast is there because has_single_bit takes only unsigned types.
// A side of 1 counts as a power of two (2^0), which is why the 1x1 picture is expected to get a
// copy too.
bool PowerOfTwo(int side) { return std::has_single_bit(static_cast<unsigned>(side)); }

TEST(UiArt, PicturesAreDrawnFromTexturesWithNoSideAPowerOfTwo) {
  engine::testing::World world;
  engine::RenderSystem& render = engine::RenderSystem::Instance();
  engine::NullRenderDevice device;
  render.SetDevice(&device);
  struct Case {
    int width, height;
    bool ownTexture;
  };
  // One such side is enough to need a copy: in 64x48 only the width is a power of two. 96x56 has
  // none, so it is the one case drawn from its own texture.
  for (const Case c : {Case{128, 128, false}, Case{64, 48, false}, Case{1, 1, false}, Case{96, 56, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    auto picture = std::make_shared<engine::Texture2D>(c.width, c.height, engine::Color32{10, 20, 30, 255});
    const engine::UiSprite sprite = PictureSprite(picture);
    const std::optional<glm::ivec2> size = device.TextureSize(sprite.texture);
    ASSERT_TRUE(size.has_value());
    EXPECT_FALSE(PowerOfTwo(size->x) || PowerOfTwo(size->y)) << size->x << "x" << size->y;
    // Checked in both directions: the picture's own texture must be the sprite's for 96x56 and
    // must not be for the others.
    EXPECT_EQ(render.textures().Find(*picture) == sprite.texture, c.ownTexture);
    EXPECT_EQ(sprite.size, engine::Vector2(c.width, c.height));
    EXPECT_EQ(sprite.uv.x, 0.0f);
    EXPECT_EQ(sprite.uv.y, 0.0f);
    // Texture coordinates are fractions of the texture, so multiplying by its real side must give
    // back the picture's side, whatever padding was added.
    EXPECT_FLOAT_EQ(sprite.uv.width * static_cast<float>(size->x), static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(sprite.uv.height * static_cast<float>(size->y), static_cast<float>(c.height));
    EXPECT_EQ(PictureSprite(picture), sprite) << "one texture per picture";
  }
  EXPECT_FALSE(PowerOfTwo(device.TextureSize(IconSprite(Icon::Gear).texture)->x));
  // The render system is shared and outlives this test, so it must let go of the local device
  // before that is destroyed.
  render.SetDevice(nullptr);
}

TEST(UiArt, APicturesCopyGoesOnceThePictureIsGone) {
  engine::testing::World world;
  engine::RenderSystem& render = engine::RenderSystem::Instance();
  engine::NullRenderDevice device;
  render.SetDevice(&device);
  auto gone = std::make_shared<engine::Texture2D>(128, 128, engine::Color32{10, 20, 30, 255});
  const engine::TextureId copy = PictureSprite(gone).texture;
  // Drops the last reference held here. The id stays behind as a plain handle for asking the
  // device about the copy.
  gone.reset();
  const auto kept = std::make_shared<engine::Texture2D>(64, 64, engine::Color32{10, 20, 30, 255});
  const engine::TextureId keptCopy = PictureSprite(kept).texture;
  // Copies go in this sweep; the second picture, still held, shows that the sweep spares copies in
  // use.
  render.textures().RemoveUnused();
  EXPECT_FALSE(device.TextureSize(copy).has_value());
  EXPECT_TRUE(device.TextureSize(keptCopy).has_value());
  render.SetDevice(nullptr);
}

}  // namespace
}  // namespace OrvelGames::UI::Art
