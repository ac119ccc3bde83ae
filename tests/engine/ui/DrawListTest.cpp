// What the toolkit hands the renderer: quad order, accumulated alpha and tints, image fills
// and text laid out with the fixed-advance rasterizer.
#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <cmath>

namespace engine::testing {
namespace {

// Shoelace formula over the four corners in order. The absolute value makes the result independent
// of the winding, so clockwise and anticlockwise sweeps can both be measured, and a quad with two
// coincident corners counts as the triangle it is.
float Area(const UiQuad& q) {
  float twice = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = q.vertices[i].position;
    const Vector2& b = q.vertices[(i + 1) % 4].position;
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

// Reduces a draw list to the instance ids of the graphics behind its quads, in draw order, so that
// one comparison checks both what is drawn and in which order.
std::vector<std::uint64_t> Sources(const UiDrawList& list) {
  std::vector<std::uint64_t> out;
  for (const UiQuad& q : list.quads) out.push_back(q.source);
  return out;
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
  Canvas& canvas = MakeCanvas();
  RectTransform& outer = RectTransform::Create("outer", &canvas.rectTransform());
  outer.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  RectTransform& inner = RectTransform::Create("inner", &outer);
  auto* innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  Image& image = MakeImage(inner, "image");
  image.SetColor({1, 0, 0, 0.8f});
  image.SetTint({0.5f, 1, 1, 1});

  ASSERT_EQ(QuadsOf(image).size(), 1u);
  const Color c = QuadsOf(image)[0].color;
  // Colour alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. The tint multiplies per channel, so red
  // is 1 * 0.5, and its alpha of 1 changes nothing.
  EXPECT_FLOAT_EQ(c.a, 0.2f);
  EXPECT_FLOAT_EQ(c.r, 0.5f);

  // The outer group drops out, leaving 0.8 * 0.5 = 0.4 from the inner one.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(QuadsOf(image)[0].color.a, 0.4f);
  // The same 0.4 for another reason: the inner group's alpha and its ignore flag both go, so the
  // outer group's 0.5 applies again.
  innerGroup->SetEnabled(false);  // a disabled group has no effect
  EXPECT_FLOAT_EQ(QuadsOf(image)[0].color.a, 0.4f);
  // This reaches the image because the disabled inner group no longer shields it from its parents.
  outer.gameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
  EXPECT_TRUE(QuadsOf(image).empty()) << "nothing to draw at alpha 0";
}

TEST_F(UiTest, QuadsRunBackToFrontByCanvasOrderThenHierarchy) {
  Canvas& front = MakeCanvas("front", 5);
  Canvas& back = MakeCanvas("back", 0);
  Image& frontImage = MakeImage(front.rectTransform(), "front image");
  Image& parent = MakeImage(back.rectTransform(), "parent");
  Image& first = MakeImage(parent.rectTransform(), "first");
  Image& second = MakeImage(parent.rectTransform(), "second");
  auto* camObject = GameObject::Create("ui camera");
  auto* camera = camObject->AddComponent<Camera>();
  // Sorting order 100 is the highest here, yet its image is expected first: canvases seen through
  // a camera come before the overlays, and sorting order does not lift them above.
  Canvas& cameraCanvas = MakeCanvas("through camera", 100);
  cameraCanvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  cameraCanvas.SetWorldCamera(camera);
  Image& cameraImage = MakeImage(cameraCanvas.rectTransform(), "camera image");

  const auto id = [](const Graphic& g) { return g.GetInstanceID(); };
  EXPECT_EQ(Sources(CanvasSystem::Get().BuildDrawList()),
            (std::vector<std::uint64_t>{id(cameraImage), id(parent), id(first), id(second), id(frontImage)}));
  // Two independent changes: sibling order swaps the two children within their canvas, and sorting
  // order -1 puts the front canvas behind the back one, which has 0. The parent still precedes its
  // children.
  second.transform().SetAsFirstSibling();
  front.SetSortingOrder(-1);
  EXPECT_EQ(Sources(CanvasSystem::Get().BuildDrawList()),
            (std::vector<std::uint64_t>{id(cameraImage), id(frontImage), id(parent), id(second), id(first)}));
  // Deactivating an object removes its quad, while disabling just the parent's Image leaves its
  // child, second, in the list.
  first.gameObject().SetActive(false);
  parent.SetEnabled(false);
  EXPECT_EQ(Sources(CanvasSystem::Get().BuildDrawList()),
            (std::vector<std::uint64_t>{id(cameraImage), id(frontImage), id(second)}));
  // Without its canvas component a tree is not drawn, and its rectangles still answer.
  RectTransform& frontRoot = front.rectTransform();
  // Only the component goes, not its object, so frontRoot, fetched beforehand, stays usable while
  // front does not. With no canvas to size it to the screen, the root answers with a width of 100.
  DestroyImmediate(&front);
  world.Step();
  EXPECT_EQ(Sources(CanvasSystem::Get().BuildDrawList()), (std::vector<std::uint64_t>{id(cameraImage), id(second)}));
  EXPECT_EQ(frontRoot.rect().width, 100.0f);
}

TEST_F(UiTest, BarFillsShortenTheQuadAndItsTextureRegion) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakeImage(canvas.rectTransform(), "bar", {0, 0}, {200, 40});
  // The sprite covers u 0.5 to 1.0 and v 0 to 0.25 of its texture, so an error that used the whole
  // texture would show in the coordinates below.
  image.SetSprite(UiSprite{.texture = TextureId{7}, .uv = {0.5f, 0.0f, 0.5f, 0.25f}, .size = {64, 16}});
  image.SetType(ImageType::Filled);
  image.SetFillAmount(0.25f);
  const UiQuad left = QuadsOf(image).at(0);
  EXPECT_EQ(left.texture, TextureId{7});
  // The bar spans x 440 to 640. A quarter of it is 50 pixels, so the right edge moves to 490, and
  // u ends at 0.5 + 0.125 = 0.625. Vertex 0 is the bottom left corner, 1 the top left, and 2 lies
  // on the right.
  EXPECT_FLOAT_EQ(left.vertices[0].position.x, 440);
  EXPECT_FLOAT_EQ(left.vertices[2].position.x, 490);
  EXPECT_FLOAT_EQ(left.vertices[2].uv.x, 0.5f + 0.25f * 0.5f);
  EXPECT_FLOAT_EQ(left.vertices[0].uv.y, 0.0f) << "bottom of the quad is the bottom row of the region";
  EXPECT_FLOAT_EQ(left.vertices[1].uv.y, 0.25f);

  image.SetFillOrigin(FillOrigin::Right);
  const UiQuad right = QuadsOf(image).at(0);
  // Filled from the right, the left edge moves instead: 640 - 50 = 590, and u starts at 1.0 -
  // 0.125 = 0.875.
  EXPECT_FLOAT_EQ(right.vertices[0].position.x, 590);
  EXPECT_FLOAT_EQ(right.vertices[0].uv.x, 0.875f);
  image.SetFillAmount(0.0f);
  EXPECT_TRUE(QuadsOf(image).empty());
}

TEST_F(UiTest, RadialFillsCoverTheirShareStartingAtTheOriginInTheSweepDirection) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakeImage(canvas.rectTransform(), "dial", {0, 0}, {200, 100});
  image.SetType(ImageType::Filled);
  image.SetFillMethod(FillMethod::Radial360);
  image.SetFillOrigin(FillOrigin::Top);
  // Shares at which the cut passes through a corner or an edge middle, so the covered area
  // is exactly that share of the rectangle.
  for (const float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f}) {
    // The sweep is measured in shares of the rectangle, not in true degrees: at 0.125 the cut
    // reaches the top right corner, although that corner of a 200 x 100 rectangle lies about 63
    // degrees from the top. The triangle up to it covers 100 * 50 / 2 = 2500, an eighth of 20000.
    image.SetFillAmount(amount);
    float area = 0.0f;
    for (const UiQuad& q : QuadsOf(image)) area += Area(q);
    EXPECT_NEAR(area, amount * 200 * 100, 1e-2f) << amount;
  }
  // Past the corner at 0.125 but short of the right edge's middle at 0.25, so the fill stays in
  // the first quarter and one quad covers it.
  image.SetFillAmount(0.2f);
  const auto quads = QuadsOf(image);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].vertices[1].position, Vector2(540, 1010)) << "starts at the top edge";
  EXPECT_GT(quads[0].vertices[2].position.x, 540) << "clockwise from the top goes right";
  image.SetFillClockwise(false);
  EXPECT_LT(QuadsOf(image)[0].vertices[2].position.x, 540);
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakeImage(canvas.rectTransform(), "icon", {0, 0}, {200, 100});
  image.SetSprite(UiSprite{.texture = TextureId{1}, .size = {50, 50}});
  image.SetPreserveAspect(true);
  // The limiting side is the height: 100 / 50 = 2 against 200 / 50 = 4, so the sprite is drawn at
  // 100 x 100. The rectangle is relative to the pivot, hence the negative x.
  const Rect r = image.drawRect();
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 100);
  EXPECT_FLOAT_EQ(r.x, -50) << "centred by the centre pivot";
}

// Builds labels on one shared canvas and reads back where their glyphs landed.
class TextLayout : public UiTest {
 protected:
  // 20-unit text: 10 pixels per character with the default rasterizer.
  Text& MakeText(const std::string& s, const Vector2& size = {200, 40}) {
    RectTransform& rect = RectTransform::Create("label", &canvas.rectTransform());
    rect.SetSizeDelta(size);
    auto* text = rect.gameObject().AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText(s);
    return *text;
  }
  // Left edges in screen pixels, one for each quad. Spaces yield no quad, so an index here is not
  // a character index once the text contains one.
  std::vector<float> GlyphLefts(const Text& text) {
    std::vector<float> out;
    for (const UiQuad& q : QuadsOf(text)) out.push_back(q.vertices[0].position.x);
    return out;
  }
  // Made while the fixture is constructed, which works because the UiTest base is complete by
  // then.
  Canvas& canvas = MakeCanvas();
};

TEST_F(TextLayout, AlignmentAndCharacterSpacingPlaceGlyphs) {
  Text& text = MakeText("abc");  // rectangle from x 440 to 640
  EXPECT_EQ(GlyphLefts(text), (std::vector<float>{440, 450, 460}));
  text.SetCharacterSpacing(50);  // half an em: 10 more pixels between neighbours
  EXPECT_EQ(GlyphLefts(text), (std::vector<float>{440, 460, 480}));
  // Spacing goes between glyphs and not after the last: 3 * 10 + 2 * 10 = 50. The aligned
  // positions follow from it: centred, 540 - 25 = 515; right, 640 - 50 = 590.
  EXPECT_FLOAT_EQ(text.preferredSize().x, 50);
  text.SetHorizontalAlignment(HorizontalAlignment::Center);
  EXPECT_EQ(GlyphLefts(text), (std::vector<float>{515, 535, 555}));
  text.SetHorizontalAlignment(HorizontalAlignment::Right);
  EXPECT_EQ(GlyphLefts(text), (std::vector<float>{590, 610, 630}));

  text.SetVerticalAlignment(VerticalAlignment::Top);
  const float top = QuadsOf(text)[0].vertices[1].position.y;
  text.SetVerticalAlignment(VerticalAlignment::Bottom);
  const float bottom = QuadsOf(text)[0].vertices[1].position.y;
  EXPECT_FLOAT_EQ(top - bottom, 40 - 20) << "the block of one 20-unit line moves by the free height";
}

TEST_F(TextLayout, WordWrapAndTruncationFollowTheRectangle) {
  // Sixty units hold six characters. "aaaa bbbb" would need nine, so each word takes a line of its
  // own.
  Text& text = MakeText("aaaa bbbb cc", {60, 40});
  text.SetWordWrap(true);
  EXPECT_EQ(text.lineCount(), 3);
  EXPECT_EQ(QuadsOf(text).size(), 10u) << "spaces draw nothing";
  text.SetOverflow(TextOverflow::Truncate);
  EXPECT_EQ(text.lineCount(), 2) << "only two 20-unit lines fit in 40";
  text.SetText("aaaaaaaaa");  // 90 wide: broken inside the word
  EXPECT_EQ(text.lineCount(), 2);
  // Truncation is still on, so six of the nine glyphs fit in 60, while the preferred size goes on
  // reporting the full 9 * 10 = 90.
  text.SetWordWrap(false);
  EXPECT_EQ(QuadsOf(text).size(), 6u) << "without wrap, glyphs past the right edge are dropped";
  EXPECT_FLOAT_EQ(text.preferredSize().x, 90);
}

TEST_F(TextLayout, GlyphsAreRasterizedAtTheirPixelSizeAndDecodedFromUtf8) {
  Text& text = MakeText("\xE5\x85\xB3\xE5\x8D\xA1 12");  // two CJK characters, a space, two digits
  EXPECT_EQ(QuadsOf(text).size(), 4u);
  canvas.SetConstantScaleFactor(2.0f);
  // The second CJK character. At scale 2 the 20-unit font is 40 pixels high, and its glyph half as
  // wide, 20 pixels.
  const UiQuad q = QuadsOf(text)[1];
  EXPECT_FLOAT_EQ(q.vertices[3].position.x - q.vertices[0].position.x, 20) << "a 40-pixel font";
  // The literal is split after \xFF because a hex escape takes in as many hex digits as follow,
  // and b is one. The unfinished sequence at the end counts as two bad bytes: a, FF, b, E5 and 85
  // make five glyphs.
  text.SetText("a\xFF" "b\xE5\x85");  // a stray byte and a cut-off sequence
  EXPECT_EQ(QuadsOf(text).size(), 5u) << "each bad byte shows as one replacement glyph";
}

}  // namespace
}  // namespace engine::testing
