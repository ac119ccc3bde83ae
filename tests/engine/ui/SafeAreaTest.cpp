// Safe-area anchors on a simulated notched screen.
#include "engine/core/Screen.hpp"
#include "engine/ui/SafeAreaPanel.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine::testing {
namespace {

// Drives a safe-area panel through portrait and landscape screens, then checks the anchor
// arithmetic without a world. The first test sets the area before the panel exists, reads the
// resulting rects, then changes screen size and area and steps the world so the panel can follow.
// The title hangs from the panel's top centre: x is 540 - 200 = 340 and y is 60 + 1760 - 80 =
// 1740. The second test passes plain numbers to SafeAreaAnchors, which divides by the screen size.
TEST_F(UiTest, ASafeAreaPanelKeepsClearOfTheNotchAndFollowsRotation) {
  Screen::SetSafeArea({0, 60, 1080, 1760});  // 100 pixels of notch at the top, 60 of bar below
  Canvas& canvas = MakeCanvas();
  RectTransform& safe = RectTransform::Create("safe area", &canvas.rectTransform());
  auto* panel = safe.gameObject().AddComponent<SafeAreaPanel>();
  RectTransform& title = RectTransform::Create("title", &safe);
  title.SetAnchors({0.5f, 1}, {0.5f, 1});
  title.SetPivot({0.5f, 1});
  title.SetSizeDelta({400, 80});

  EXPECT_EQ(safe.GetScreenRect(), (Rect{0, 60, 1080, 1760}));
  EXPECT_EQ(title.GetScreenRect(), (Rect{340, 1740, 400, 80})) << "under the notch, not under the screen top";

  // Turned to landscape: the notch is now on the left.
  Screen::SetSize(1920, 1080);
  Screen::SetSafeArea({100, 0, 1820, 1080});
  world.Step();
  EXPECT_EQ(safe.GetScreenRect(), (Rect{100, 0, 1820, 1080}));

  panel->SetConformX(false);
  EXPECT_EQ(safe.GetScreenRect(), (Rect{0, 0, 1920, 1080}));
}

TEST(SafeAreaAnchors, CoverTheAreaOrRefuseAScreenWithoutSizeOrANegativeArea) {
  struct Case {
    Rect area;
    Vector2 screen;
    bool conformX, conformY;
    std::optional<AnchorRange> expected;
  };
  // With 96 of 1920 pixels below, the lower anchor is 0.05 and the upper is (96 + 1728) / 1920 =
  // 0.95. An axis that does not conform spans 0 to 1 whatever its inset, here 54 pixels.
  const Case cases[] = {
      {{0, 96, 1080, 1728}, {1080, 1920}, true, true, AnchorRange{{0, 0.05f}, {1, 0.95f}}},
      {{54, 96, 972, 1728}, {1080, 1920}, false, true, AnchorRange{{0, 0.05f}, {1, 0.95f}}},
      {{54, 96, 972, 1728}, {1080, 1920}, true, false, AnchorRange{{0.05f, 0}, {0.95f, 1}}},
      {{0, 0, 1080, 1920}, {0, 0}, true, true, std::nullopt},
      {{-10, 0, 1080, 1920}, {1080, 1920}, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = SafeAreaAnchors(c.area, c.screen, c.conformX, c.conformY);
    // Has to stop the test on a mismatch, because both optionals are dereferenced below.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_NEAR(glm::distance(got->min, c.expected->min), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(got->max, c.expected->max), 0.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace engine::testing
