// A canvas drawn by the windowed platform, read back from a screenshot: a sprite shows the
// right way up, and a label's pixels are the system font's own glyphs for its text, in the
// label's colour over its panel. Skipped without a display.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/sdl/FontRasterizer.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

constexpr Color32 kPanel{30, 40, 90, 255};
constexpr Color32 kInk{255, 230, 120, 255};
// Written as UTF-8 bytes, so the text does not depend on the encoding the compiler assumes for the
// source. The space also ends the last hex escape; digits directly after it would be read as part
// of it.
const char* const kLabel = "\xE5\x85\xB3\xE5\x8D\xA1 12";  // "关卡 12"

// The components take a Color while the pixel checks compare Color32, so both sides work from the
// same constants.
Color ToColor(Color32 c) { return Color::FromBytes(c.r, c.g, c.b, c.a); }

// Coverage 0..1 of an image, one row per pixel row (bottom up).
using Coverage = std::vector<std::vector<float>>;

// How far `ink` covers `paper` in each pixel of `image` inside `area` (screen pixels).
Coverage InkOver(const Texture2D& image, const Rect& area, Color32 paper, Color32 ink) {
  const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
  // The direction from paper to ink in colour space. The two colours must differ, since its
  // squared length is the divisor below.
  const float dr = ink.r - paper.r, dg = ink.g - paper.g, db = ink.b - paper.b;
  Coverage out(static_cast<int>(area.height), std::vector<float>(static_cast<int>(area.width)));
  for (int y = 0; y < static_cast<int>(out.size()); ++y)
    for (int x = 0; x < static_cast<int>(out[y].size()); ++x) {
      const Color32 p = image.GetPixel(x0 + x, y0 + y);
      // Projects the pixel onto the line from paper to ink: 0 is pure paper, 1 pure ink. From
      // kPanel to kInk the direction is (225, 190, 30), so a pixel of (142, 135, 105) gives 43700
      // / 87625, about 0.5. The clamp below catches colours that lie beyond either end.
      const float t = ((p.r - paper.r) * dr + (p.g - paper.g) * dg + (p.b - paper.b) * db) /
                      (dr * dr + dg * dg + db * db);
      out[y][x] = std::clamp(t, 0.0f, 1.0f);
    }
  return out;
}

// Gives a rendered bitmap the same form as InkOver's result, so that the two can be compared
// directly.
Coverage AlphaOf(const Texture2D& bitmap) {
  Coverage out(bitmap.Height(), std::vector<float>(bitmap.Width()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) out[y][x] = bitmap.GetPixel(x, y).a / 255.0f;
  return out;
}

// Reads as uncovered outside the image, which lets Likeness look past the edges. The test of y
// must come first, because c[y] is used to test x.
float At(const Coverage& c, int x, int y) {
  return y >= 0 && y < static_cast<int>(c.size()) && x >= 0 && x < static_cast<int>(c[y].size()) ? c[y][x] : 0.0f;
}

// Pixels more than half covered and the box around them.
struct Ink {
  // The extremes start inverted so that the first inked pixel sets all four. With no ink they stay
  // that way and right - left is negative, so count is what tells a blank image. Both edges are
  // inclusive: the width in pixels is right - left + 1.
  int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
  int count = 0;
};

Ink InkOf(const Coverage& c) {
  Ink ink;
  for (int y = 0; y < static_cast<int>(c.size()); ++y)
    for (int x = 0; x < static_cast<int>(c[y].size()); ++x)
      if (c[y][x] > 0.5f) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::min(ink.bottom, y);
        ink.top = std::max(ink.top, y);
        ++ink.count;
      }
  return ink;
}

// Correlation of two coverages aligned at their ink's lower-left corner, the best within a
// pixel of that (a label may sit between pixels and come out a little soft).
float Likeness(const Coverage& a, const Coverage& b) {
  const Ink ia = InkOf(a), ib = InkOf(b);
  // The larger of the two ink boxes plus a one-pixel border all round. Ink in columns 10 to 19
  // gives 9 + 3 = 12, and x from -1 to 10 then reads columns 9 to 20.
  const int w = std::max(ia.right - ia.left, ib.right - ib.left) + 3;
  const int h = std::max(ia.top - ia.bottom, ib.top - ib.bottom) + 3;
  float best = -1.0f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
      const double n = static_cast<double>(w) * h;
      for (int y = -1; y < h - 1; ++y)
        for (int x = -1; x < w - 1; ++x) {
          const double pa = At(a, ia.left + x, ia.bottom + y), pb = At(b, ib.left + x + dx, ib.bottom + y + dy);
          sa += pa;
          sb += pb;
          saa += pa * pa;
          sbb += pb * pb;
          sab += pa * pb;
        }
      const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
      // A window of uniform coverage has no variance, and dividing by it would be meaningless. The
      // sums are left unscaled by n, as that factor cancels in the quotient.
      if (va > 0 && vb > 0) best = std::max(best, static_cast<float>(cov / std::sqrt(va * vb)));
    }
  return best;
}

TEST(CanvasOnScreenTest, ASpriteAndALabelAppearInTheScreenshot) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
  std::string error;
  auto platform =
      SdlPlatform::Create({.window = {.title = "test", .size = {320, 480}, .hidden = true, .vsync = false}}, &error);
  ASSERT_NE(platform, nullptr) << error;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "lotfill_canvas_shot.png";
  // Removes a shot left by an earlier run, so that the one loaded below can only come from this
  // run.
  std::filesystem::remove(file);
  // Declared outside the block because the rects are needed after the engine, and the references
  // to badge and panel, are gone.
  Rect badgeArea, panelArea;
  {
    Engine engine(*platform);
    platform->Attach(engine);
    GameObject::Create("camera")->AddComponent<Camera>()->backgroundColor = Color::FromBytes(200, 228, 214);
    auto* canvas = GameObject::Create("hud")->AddComponent<Canvas>();

    // A 2 x 2 texture: red, green along the bottom row, blue, yellow along the top one.
    auto squares = std::make_shared<Texture2D>(2, 2);
    // Point filtering keeps the four squares in their pure colours when two texels are stretched
    // over 80 units; blending would spoil the exact comparisons below.
    squares->filterMode = FilterMode::Point;
    squares->SetPixel(0, 0, {255, 0, 0, 255});
    squares->SetPixel(1, 0, {0, 255, 0, 255});
    squares->SetPixel(0, 1, {0, 0, 255, 255});
    squares->SetPixel(1, 1, {255, 255, 0, 255});
    RectTransform& badge = RectTransform::Create("badge", &canvas->rectTransform());
    badge.SetSizeDelta({80, 80});
    badge.SetAnchoredPosition({0, 120});
    badge.gameObject().AddComponent<Image>()->SetSprite(UiSprite::FromTexture(squares));

    RectTransform& panel = RectTransform::Create("panel", &canvas->rectTransform());
    panel.SetSizeDelta({240, 64});
    panel.SetAnchoredPosition({0, -60});
    panel.gameObject().AddComponent<Image>()->SetColor(ToColor(kPanel));
    RectTransform& labelRect = RectTransform::Create("label", &panel);
    // Anchored to the panel's corners with no size delta, the label fills the panel, so text
    // centred in the label is centred on the panel too.
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto* label = labelRect.gameObject().AddComponent<Text>();
    label->SetText(kLabel);
    label->SetFontSize(32);
    label->SetColor(ToColor(kInk));
    label->SetHorizontalAlignment(HorizontalAlignment::Center);
    label->SetVerticalAlignment(VerticalAlignment::Middle);

    // The shot has to be requested before Run, which draws the frames; whether it was saved is
    // known only afterwards.
    platform->ScreenshotAt(3, file);
    engine.Run(100);
    ASSERT_EQ(platform->screenshotState(), SdlPlatform::ScreenshotState::Saved) << platform->screenshotError();
    badgeArea = badge.GetScreenRect();
    panelArea = panel.GetScreenRect();
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  Texture2D shot;
  ASSERT_TRUE(shot.LoadImage(bytes, &error)) << error;
  std::filesystem::remove(file);

  // Takes a point as a fraction of the badge. At 0.25 and 0.75 it falls in the middle of a square,
  // well away from the borders between colours, so an image drawn upside down would show blue
  // where red is expected.
  const auto quarter = [&](float fx, float fy) {
    return shot.GetPixel(static_cast<int>(badgeArea.x + badgeArea.width * fx),
                         static_cast<int>(badgeArea.y + badgeArea.height * fy));
  };
  EXPECT_EQ(quarter(0.25f, 0.25f), (Color32{255, 0, 0, 255})) << "the texture's first row at the bottom";
  EXPECT_EQ(quarter(0.75f, 0.25f), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(quarter(0.25f, 0.75f), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(quarter(0.75f, 0.75f), (Color32{255, 255, 0, 255}));

  // Drops two pixels on every side, where the panel's border may fall between pixels and mix with
  // the background. The inset is even, so the centre stays the panel's own.
  const Rect inside{panelArea.x + 2, panelArea.y + 2, panelArea.width - 4, panelArea.height - 4};
  EXPECT_EQ(shot.GetPixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), kPanel);
  const Coverage drawn = InkOver(shot, inside, kPanel, kInk);
  auto font = FontRasterizer::OpenDefault(&error);
  ASSERT_NE(font, nullptr) << error;
  // The reference comes straight from the rasterizer without passing through the canvas. Its size
  // must match the label's font size, or the extents compared below would differ.
  const Coverage expected = AlphaOf(font->Render(kLabel, {.size = 32}));
  const Ink ink = InkOf(drawn), reference = InkOf(expected);
  EXPECT_GT(ink.count, 300) << "the label is drawn";
  EXPECT_NEAR(ink.right - ink.left, reference.right - reference.left, 2);
  EXPECT_NEAR(ink.top - ink.bottom, reference.top - reference.bottom, 2);
  // The extents alone would also match glyphs that were mirrored or in the wrong order; the
  // correlation tells those apart.
  EXPECT_GT(Likeness(drawn, expected), 0.85f) << "the font's glyphs, upright and in order";
  // Ink columns count from the left of the inset area, so the middle is compared with half its
  // width: ink from 68 to 168 in an area 236 wide gives 118 - 118 = 0.
  const float middle = (ink.left + ink.right) * 0.5f - inside.width * 0.5f;
  EXPECT_NEAR(middle, 0, 2) << "centred on the panel";
}

}  // namespace
}  // namespace engine
