// Text rendering without a window: glyphs land in their measured columns, spacing moves
// them, lines align, and bad UTF-8 is shown rather than dropped.
#include "engine/platform/sdl/FontRasterizer.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each test opens the default font anew and holds two results against each other: the TextLayout,
// which gives a glyph's codepoint, line and column range, and the bitmap, whose ink InkIn counts
// within those columns. A layout comes from Measure, or from Render through its last argument. The
// UTF-8 test needs no font and calls DecodeUtf8 directly.
class FontRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = FontRasterizer::OpenDefault(&error);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use fonts
    // unchecked.
    ASSERT_NE(fonts, nullptr) << error;
  }

  // Pixels with clear ink in columns [left, right).
  static int InkIn(const Texture2D& bitmap, int left, int right) {
    int lit = 0;
    // Clamping keeps GetPixel inside the bitmap when a glyph's columns reach past it; an empty
    // range counts 0.
    for (int x = std::max(0, left); x < std::min(right, bitmap.Width()); ++x)
      for (int y = 0; y < bitmap.Height(); ++y) lit += bitmap.GetPixel(x, y).a > 128;
    return lit;
  }

  std::unique_ptr<FontRasterizer> fonts;
};

TEST_F(FontRasterizerTest, LatinAndChineseGlyphsLandInTheirColumns) {
  const Color orange = Color::FromBytes(255, 140, 0);
  TextLayout layout;
  const Texture2D bitmap = fonts->Render("关卡 3", {.size = 32, .color = orange}, &layout);
  // The string is 8 bytes long but has four codepoints, so index 2 is the space and index 3 the
  // digit.
  ASSERT_EQ(layout.glyphs.size(), 4u);
  EXPECT_EQ(layout.glyphs[0].codepoint, U'关');
  EXPECT_EQ(layout.glyphs[3].codepoint, U'3');
  ASSERT_EQ(bitmap.Width(), layout.size.x);
  ASSERT_EQ(bitmap.Height(), layout.size.y);
  EXPECT_GE(bitmap.Height(), 32);

  for (std::size_t i : {0u, 1u, 3u}) {
    const GlyphPlacement& g = layout.glyphs[i];
    EXPECT_TRUE(fonts->HasGlyph(g.codepoint));
    EXPECT_GT(InkIn(bitmap, g.left, g.right), 20) << "glyph " << i;
  }
  // The space between the CJK pair and the digit stays empty.
  const int gapLeft = layout.glyphs[1].right, gapRight = layout.glyphs[3].left;
  EXPECT_GT(gapRight - gapLeft, 0);
  EXPECT_EQ(InkIn(bitmap, gapLeft, gapRight), 0);

  // Ink has the text colour.
  for (int x = 0; x < bitmap.Width(); ++x)
    for (int y = 0; y < bitmap.Height(); ++y)
      if (const Color32 p = bitmap.GetPixel(x, y); p.a > 0) {
        // The pixel's own alpha goes into the expected value, so soft edges pass as long as their
        // colour is not darkened by coverage.
        ASSERT_EQ(p, (Color32{255, 140, 0, p.a}));
      }
}

TEST_F(FontRasterizerTest, CharacterSpacingMovesEachGlyphAndGrowsTheWidth) {
  const TextLayout tight = fonts->Measure("关卡 3", {.size = 24});
  for (const float spacing : {12.0f, -4.0f}) {
    SCOPED_TRACE(spacing);
    TextLayout spaced;
    const Texture2D bitmap = fonts->Render("关卡 3", {.size = 24, .characterSpacing = spacing}, &spaced);
    ASSERT_EQ(spaced.glyphs.size(), tight.glyphs.size());
    // Four glyphs have three gaps: a spacing of 12 widens the text by 36 and -4 narrows it by 12,
    // give or take a pixel of rounding.
    EXPECT_NEAR(spaced.size.x, tight.size.x + 3 * spacing, 1);
    for (std::size_t i = 0; i < spaced.glyphs.size(); ++i)
      EXPECT_NEAR(spaced.glyphs[i].x - spaced.glyphs[0].x, tight.glyphs[i].x - tight.glyphs[0].x + i * spacing, 1);
    EXPECT_GT(InkIn(bitmap, spaced.glyphs[3].left, spaced.glyphs[3].right), 10);
  }
  // Measuring and rendering agree, and the same layout comes back for the same style.
  EXPECT_EQ(fonts->Render("关卡 3", {.size = 24}).Width(), tight.size.x);
}

TEST_F(FontRasterizerTest, LinesStackAndAlign) {
  const TextLayout digit = fonts->Measure("3", {.size = 20});
  auto secondLine = [&](TextAlignment alignment) {
    return fonts->Measure("关卡关卡\n3", {.size = 20, .alignment = alignment});
  };
  const TextLayout left = secondLine(TextAlignment::Left);
  // The line break gets no placement of its own, so the digit after it is index 4.
  ASSERT_EQ(left.glyphs.size(), 5u);
  EXPECT_EQ(left.glyphs[4].line, 1);
  EXPECT_EQ(left.size.y, left.lineHeight + digit.size.y);
  EXPECT_EQ(left.glyphs[4].left, 0);

  const TextLayout right = secondLine(TextAlignment::Right);
  EXPECT_EQ(right.glyphs[4].right, right.size.x);
  const TextLayout centre = secondLine(TextAlignment::Center);
  EXPECT_NEAR((centre.glyphs[4].left + centre.glyphs[4].right) / 2.0, centre.size.x / 2.0, 1);
  EXPECT_TRUE(fonts->Render("", {}).Empty());
}

TEST(Utf8Test, DecodesCharactersAndReplacesBadSequences) {
  // One U+FFFD is expected per rejected byte, so a three-byte surrogate gives three. The literal
  // "a\xFF" "b" is split because b is a hex digit and would otherwise join the escape.
  const std::pair<std::string, std::u32string> cases[] = {
      {"Lv 3", U"Lv 3"},
      {"关卡", U"关卡"},
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"a\xFF" "b", U"a\uFFFDb"},           // not a lead byte
      {"\xE5\x85", U"\uFFFD\uFFFD"},        // truncated
      {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(DecodeUtf8(bytes), expected);
}

}  // namespace
}  // namespace engine
