// The UI font over the system font, without a window: each glyph's coverage sits in an atlas
// page where its uv says, pages fill without overlap and old glyphs keep their place, large
// sizes scale up, and a missing glyph shows the replacement.
#include "engine/platform/sdl/FontTextRasterizer.hpp"

#include <gtest/gtest.h>

#include "engine/platform/sdl/FontRasterizer.hpp"
#include "engine/render/NullRenderDevice.hpp"
#include "engine/render/TextureRegistry.hpp"

namespace engine {
namespace {

// Looks glyphs up through FontTextRasterizer and checks them against what FontRasterizer renders
// for the same character and size. A GlyphInfo names a texture and a uv rectangle; PageOf turns
// the texture back into its atlas page, and RegionHolds turns the uv into pixels and compares them
// with the expected coverage. The registry sits on a null device, so the pages are read from
// memory and no display is needed.
class FontTextRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = FontRasterizer::OpenDefault(&error);
    ASSERT_NE(font, nullptr) << error;
    text = std::make_unique<FontTextRasterizer>(*font, textures);
  }

  // The atlas page a glyph is drawn from.
  const Texture2D& PageOf(const GlyphInfo& glyph) const {
    for (const auto& page : text->pages())
      if (textures.Find(*page) == glyph.texture) return *page;
    // ASSERT macros cannot be used in a method that returns a value, so the failure is recorded
    // and an empty static texture keeps the returned reference valid.
    ADD_FAILURE() << "the glyph's texture is no atlas page";
    static const Texture2D none;
    return none;
  }

  // Whether the atlas region of `glyph` holds exactly `coverage`.
  bool RegionHolds(const GlyphInfo& glyph, const Texture2D& coverage) const {
    const Texture2D& page = PageOf(glyph);
    // Adding 0.5 before the cast rounds to the nearest pixel: a product of 36.9999 gives 37, where
    // a bare cast would give 36.
    const int x0 = static_cast<int>(glyph.uv.x * page.Width() + 0.5f);
    const int y0 = static_cast<int>(glyph.uv.y * page.Height() + 0.5f);
    // Sizes are compared first, as a region larger than the coverage could still match it pixel by
    // pixel.
    if (static_cast<int>(glyph.uv.width * page.Width() + 0.5f) != coverage.Width() ||
        static_cast<int>(glyph.uv.height * page.Height() + 0.5f) != coverage.Height())
      return false;
    for (int y = 0; y < coverage.Height(); ++y)
      for (int x = 0; x < coverage.Width(); ++x)
        if (!(page.GetPixel(x0 + x, y0 + y) == coverage.GetPixel(x, y))) return false;
    return true;
  }

  // Members are destroyed in reverse order, so text goes before the font and the registry it was
  // built from.
  NullRenderDevice device;
  TextureRegistry textures{device};
  std::unique_ptr<FontRasterizer> font;
  std::unique_ptr<FontTextRasterizer> text;
};

TEST_F(FontTextRasterizerTest, GlyphsComeFromTheAtlasWithTheFontsMetrics) {
  const FontLineMetrics line = font->LineMetrics(32);
  const FontMetrics m = text->Metrics(32);
  EXPECT_EQ(m.ascent, line.ascent);
  EXPECT_EQ(m.descent, line.descent);
  EXPECT_EQ(m.lineHeight, line.lineSkip);
  EXPECT_GT(m.descent, 0);

  for (const char32_t c : {U'关', U'g', U'1'}) {
    const GlyphInfo g = text->Glyph(c, 32);
    const GlyphBitmap bitmap = font->RenderGlyph(c, 32);
    ASSERT_NE(g.texture, TextureId::None);
    EXPECT_TRUE(RegionHolds(g, bitmap.coverage)) << static_cast<int>(c);
    EXPECT_EQ(g.advance, bitmap.advance);
    EXPECT_EQ(g.box, (Rect{static_cast<float>(bitmap.origin.x), static_cast<float>(bitmap.origin.y),
                           static_cast<float>(bitmap.coverage.Width()),
                           static_cast<float>(bitmap.coverage.Height())}));
  }
  EXPECT_LT(text->Glyph(U'g', 32).box.y, 0) << "a descender reaches below the baseline";
  // A second rendering would take another place in the atlas, so an equal uv shows the first one
  // was reused.
  EXPECT_EQ(text->Glyph(U'关', 32).uv, text->Glyph(U'关', 32).uv) << "rendered once";
  EXPECT_EQ(text->pages().size(), 1u);

  const GlyphInfo space = text->Glyph(U' ', 32);
  EXPECT_GT(space.advance, 0);
  EXPECT_EQ(space.box.width, 0) << "a space draws nothing";
  EXPECT_EQ(space.texture, TextureId::None);
}

TEST_F(FontTextRasterizerTest, FullPagesOpenNewOnesAndEveryGlyphKeepsItsPlace) {
  std::vector<std::pair<GlyphInfo, Texture2D>> placed;
  for (char32_t c = U'一'; placed.size() < 150; ++c) {
    // A character the font lacks would show the replacement instead of a glyph of its own.
    if (!font->HasGlyph(c, 96)) continue;
    placed.emplace_back(text->Glyph(c, 96), font->RenderGlyph(c, 96).coverage);
  }
  ASSERT_GE(text->pages().size(), 2u);
  // The check runs after the last glyph is placed, so damage done by a later glyph or a new page
  // to an earlier one is found.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const GlyphInfo& a = placed[i].first;
    ASSERT_TRUE(RegionHolds(a, placed[i].second)) << "glyph " << i;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const GlyphInfo& b = placed[j].first;
      // Two rectangles on one page are apart when one ends before the other begins on either axis;
      // <= lets neighbours touch.
      const bool apart = a.texture != b.texture || a.uv.xMax() <= b.uv.x || b.uv.xMax() <= a.uv.x ||
                         a.uv.yMax() <= b.uv.y || b.uv.yMax() <= a.uv.y;
      ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
    }
  }
}

TEST_F(FontTextRasterizerTest, LargeSizesScaleUpAndMissingGlyphsShowTheReplacement) {
  const int largest = FontTextRasterizer::kLargestSize;
  const GlyphInfo big = text->Glyph(U'卡', largest);
  // Twice the largest size must give exactly twice the largest size's measures.
  const GlyphInfo bigger = text->Glyph(U'卡', largest * 2);
  EXPECT_FLOAT_EQ(bigger.advance, big.advance * 2);
  EXPECT_FLOAT_EQ(bigger.box.height, big.box.height * 2);
  EXPECT_FLOAT_EQ(text->Metrics(largest * 2).lineHeight, text->Metrics(largest).lineHeight * 2);

  // The scaling checks above have already run by the time this skips.
  if (!font->HasGlyph(0xFFFD, 32)) GTEST_SKIP() << "the font has no replacement glyph";
  const char32_t missing = 0x10FFFD;  // a private-use code point no font maps
  ASSERT_FALSE(font->HasGlyph(missing, 32));
  const GlyphInfo g = text->Glyph(missing, 32);
  EXPECT_EQ(g.advance, text->Glyph(0xFFFD, 32).advance);
  EXPECT_TRUE(RegionHolds(g, font->RenderGlyph(0xFFFD, 32).coverage));
}

}  // namespace
}  // namespace engine
