// Rect-transform layout on canvases: anchors, pivots, nested scale and rotation, scale
// factors, screen resizes, re-parenting and canvases seen through a camera.
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine::testing {
namespace {

// Compares with a tolerance, since the rectangles come out of chained float arithmetic; callers
// widen it where rotation or projection adds error.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// One rectangle setup with the place it should take. The size delta is added to the span between
// the anchors, so it is the size itself when both anchors are the same point, and a margin when
// they differ.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;  // expected on the 1080 x 1920 overlay canvas
};

// Worked through for the top-right point with a centre pivot: the anchor (1080, 1920) plus (-10,
// -20) puts the pivot at (1070, 1900), and taking off half of 100 x 50 gives the corner (1020,
// 1875). For the stretch with margins the width is 1080 - 40 = 1040, leaving 20 on either side.
TEST_F(UiTest, AnchorsPivotsAndSizesPlaceRectanglesInTheParent) {
  const LayoutCase cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"bottom-left point", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right point, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
      {"top-right point, centre pivot", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -20}, {100, 50}, {1020, 1875, 100, 50}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1040, 1860}},
      {"stretch, corner pivot, moved", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {5, 5, 1070, 1910}},
      {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 100}, {0, 960, 1080, 100}},
      {"lower quarter", {0, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 480}},
  };
  Canvas& canvas = MakeCanvas();
  for (const LayoutCase& c : cases) {
    RectTransform& rect = RectTransform::Create(c.name, &canvas.rectTransform());
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchoredPosition);
    SCOPED_TRACE(c.name);
    ExpectRect(rect.GetScreenRect(), c.screen);
    EXPECT_EQ(rect.anchoredPosition(), c.anchoredPosition);
    // The local rectangle has its origin at the pivot, so its corner is the negative pivot share
    // of the size. Screen sizes can stand in for local ones because one unit is one pixel on this
    // canvas.
    ExpectRect(rect.rect(), {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width,
                             c.screen.height});
  }
}

TEST_F(UiTest, OffsetsSetTheEdgesAgainstTheAnchors) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rect = RectTransform::Create("panel", &canvas.rectTransform());
  rect.SetAnchors({0, 0}, {1, 1});
  // An off-centre pivot, because the edges must come out the same wherever the pivot lies.
  rect.SetPivot({0.25f, 0.75f});
  rect.SetOffsetMin({10, 20});
  // Both offsets count from their own anchor: the right edge is 1080 - 30 = 1050 and the top 1920
  // - 40 = 1880, which gives 1040 x 1860 from (10, 20). Setting this one must leave the other
  // edges where they were.
  rect.SetOffsetMax({-30, -40});
  ExpectRect(rect.GetScreenRect(), {10, 20, 1040, 1860});
  EXPECT_NEAR(rect.offsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(rect.offsetMax().y, -40, 1e-3f);
}

TEST_F(UiTest, ChildrenFollowTheScaleAndRotationOfTheirParents) {
  Canvas& canvas = MakeCanvas();
  RectTransform& parent = RectTransform::Create("parent", &canvas.rectTransform());
  parent.SetSizeDelta({200, 200});
  parent.transform().SetLocalScale({2, 2, 1});
  RectTransform& child = RectTransform::Create("child", &parent);
  // Anchor at the parent's top-right corner and pivot at the child's bottom left, so the child
  // lies wholly outside the parent and its pivot marks the corner.
  child.SetAnchors({1, 1}, {1, 1});
  child.SetPivot({0, 0});
  child.SetSizeDelta({10, 10});
  // The parent's top-right corner is 100 units from its centre, 200 pixels at scale 2.
  ExpectRect(child.GetScreenRect(), {740, 1160, 20, 20});

  parent.transform().SetLocalEulerAngles({0, 0, 90});
  const auto corners = child.GetWorldCorners();
  // A quarter turn anticlockwise takes the top-right corner to the top-left.
  EXPECT_NEAR(corners[0].x, 340, 1e-2f);
  // The corner offset (200, 200) from the centre (540, 960) turns into (-200, 200). Index 0 is
  // still the child's own bottom-left corner, which is now at the right of the area it covers.
  EXPECT_NEAR(corners[0].y, 1160, 1e-2f);
  // The screen rectangle encloses the turned corners, so its x is the smallest of them: 340 - 20 =
  // 320.
  ExpectRect(child.GetScreenRect(), {320, 1160, 20, 20}, 1e-2f);
}

TEST_F(UiTest, ScaleWithScreenSizeKeepsLayoutUnitsOnAnyWindow) {
  // A window and reference size, the weight between width (0) and height (1), and the pixels
  // expected for one layout unit.
  struct Case {
    Vector2 screen, reference;
    float match;
    float factor;
  };
  // In the last case the width gives 1080 / 1080 = 1 and the height 960 / 1920 = 0.5. Their even
  // blend is the square root of 1 * 0.5, about 0.7071, where an arithmetic mean would give 0.75.
  const Case cases[] = {
      {{540, 960}, {1080, 1920}, 0.0f, 0.5f},
      {{2160, 3840}, {1080, 1920}, 1.0f, 2.0f},
      {{1080, 960}, {1080, 1920}, 0.0f, 1.0f},    // follows the width
      {{1080, 960}, {1080, 1920}, 1.0f, 0.5f},    // follows the height
      {{1080, 960}, {1080, 1920}, 0.5f, 0.7071f},  // geometric blend
  };
  Canvas& canvas = MakeCanvas();
  canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  Image& image = MakeImage(canvas.rectTransform(), "image", {0, 0}, {100, 100});
  for (const Case& c : cases) {
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    canvas.SetReferenceResolution(c.reference);
    canvas.SetMatchWidthOrHeight(c.match);
    world.Step();
    EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4f);
    // The image stays centred while its side scales: in the first case 100 * 0.5 = 50 pixels,
    // placed at 270 - 25 = 245 and 480 - 25 = 455.
    const float side = 100 * c.factor;
    ExpectRect(image.rectTransform().GetScreenRect(),
               {c.screen.x / 2 - side / 2, c.screen.y / 2 - side / 2, side, side}, 1e-2f);
  }
}

TEST_F(UiTest, AScreenResizeKeepsAnchoredPositionsAndTransformMovesAreReadBack) {
  Canvas& canvas = MakeCanvas();
  RectTransform& corner = RectTransform::Create("corner", &canvas.rectTransform());
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({100, 100});
  corner.SetAnchoredPosition({-10, -10});
  // Turns the window to landscape. The corner stays 10 units inside the new top right: x is 1920 -
  // 10 - 100 = 1810 and y is 1080 - 10 - 100 = 970.
  Screen::SetSize(1920, 1080);
  world.Step();
  ExpectRect(corner.GetScreenRect(), {1810, 970, 100, 100});
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-10, -10));

  // Moved through its Transform (as a world-position tween does): it stays there.
  corner.transform().SetPosition({500, 500, 0});
  // The transform's position is that of the pivot, so the anchored position is its distance from
  // the anchor at (1920, 1080), here -1420 and -580.
  EXPECT_NEAR(corner.anchoredPosition().x, 500 - 1920, 1e-3f);
  // A layout pass in this step must not put the old anchored position back over the move.
  world.Step();
  EXPECT_NEAR(corner.transform().position().x, 500, 1e-3f);
  EXPECT_NEAR(corner.anchoredPosition().y, 500 - 1080, 1e-3f);
}

TEST_F(UiTest, ATemplateBuiltAtTheRootKeepsItsAnchoredPositionUnderItsNewParent) {
  Canvas& canvas = MakeCanvas();
  RectTransform& safe = RectTransform::Create("safe", &canvas.rectTransform());
  safe.SetAnchors({0, 0}, {1, 1});
  safe.SetSizeDelta({0, 0});
  // As Instantiate does: the tree is built at the root, then parented keeping local values.
  RectTransform& popup = RectTransform::Create("popup");
  // With no parent yet there is nothing to anchor to, so these values have to be kept as given and
  // resolved later.
  popup.SetAnchors({0.5f, 0}, {0.5f, 0});
  popup.SetPivot({0.5f, 0});
  popup.SetSizeDelta({300, 200});
  popup.SetAnchoredPosition({0, 50});
  // Passing false keeps the local values instead of the world position. Against the full-screen
  // parent the bottom-centre anchor is (540, 0), so the popup starts at 540 - 150 = 390 and 50.
  popup.transform().SetParent(&safe.transform(), false);
  world.Step();
  EXPECT_EQ(popup.anchoredPosition(), Vector2(0, 50));
  ExpectRect(popup.GetScreenRect(), {390, 50, 300, 200});
}

TEST_F(UiTest, ACameraCanvasCoversTheViewAtItsPlaneDistance) {
  // The two projections find the size of the view at the plane distance in different ways, but the
  // expected pixels are the same for both.
  for (const bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    auto* camObject = GameObject::Create("ui camera");
    // Moved and turned away from the axes, so that a canvas placed without regard to the camera's
    // position or rotation would miss the expected centre.
    camObject->transform().SetPosition({3, 4, -50});
    camObject->transform().SetRotation(Euler(0, 30, 0));
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographic = orthographic;
    Canvas& canvas = MakeCanvas("camera canvas");
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(camera);
    canvas.SetPlaneDistance(100);
    Image& image = MakeImage(canvas.rectTransform(), "image", {-200, 300}, {100, 60});
    world.Step();

    const Vector3 expectedCentre = camObject->transform().position() + camObject->transform().forward() * 100.0f;
    EXPECT_NEAR(glm::distance(canvas.transform().position(), expectedCentre), 0.0f, 1e-3f);
    // The same pixels as on an overlay canvas: the centre (540, 960) plus the offset (-200, 300),
    // less half the size. The tolerance is wider because the values pass through the projection.
    ExpectRect(image.rectTransform().GetScreenRect(), {540 - 200 - 50, 960 + 300 - 30, 100, 60}, 0.05f);
    // World corners project to the same pixels through the camera.
    const Vector3 corner = image.rectTransform().GetWorldCorners()[2];
    const Vector3 onScreen = camera->WorldToScreenPoint(corner);
    EXPECT_NEAR(onScreen.x, 540 - 200 + 50, 0.05f);
    EXPECT_NEAR(onScreen.y, 960 + 300 + 30, 0.05f);
    // The z of a screen point is the depth in front of the camera, which is the plane distance at
    // any corner because the canvas faces the camera squarely.
    EXPECT_NEAR(onScreen.z, 100, 1e-2f);
    // Removes this pass's pair, so the second projection is tested with its own camera and canvas
    // alone.
    DestroyImmediate(&canvas.gameObject());
    DestroyImmediate(camObject);
  }
}

}  // namespace
}  // namespace engine::testing
