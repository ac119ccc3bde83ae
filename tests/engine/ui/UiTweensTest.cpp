// UI tweens on a real engine: each reaches its end value on time, frame by frame, and each
// answers to its component as target.
#include "engine/core/Objects.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <functional>

namespace engine::testing {
namespace {

// Runs UI tweens against one panel with a canvas group, an icon and a label, built once per test
// by the member initialisers. The initialisers run in order of declaration and use the members
// above them, so the order must stay. One test counts frames to check timing, and the other kills
// tweens by component and destroys one target to see which tweens go on.
class UiTweening : public UiTest {
 protected:
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = RectTransform::Create("panel", &canvas.rectTransform());
  CanvasGroup& group = *panel.gameObject().AddComponent<CanvasGroup>();
  Image& image = MakeImage(panel, "icon");
  Text& label = *RectTransform::Create("label", &panel).gameObject().AddComponent<Text>();
};

TEST_F(UiTweening, EachTweenReachesItsEndOnTimeAdvancingEveryFrame) {
  // At 10 ms a frame the half-second tween lasts 50 frames, which the steps below split into 1 +
  // 24 + 24 + 1.
  world.platform().SetFrameDelta(0.01);
  // Linear easing makes the progress equal to elapsed time over duration, so the expected values
  // can be worked out by hand.
  const TweenDef linear{.duration = 0.5f, .ease = Ease::Linear};
  struct Case {
    const char* name;
    std::function<Tween()> start;
    std::function<float()> read;  // 0 at the start, 1 at the end
  };
  // The readers turn different properties into the same 0 to 1 progress. The colour case goes from
  // white to blue, so red falls from 1 to 0 and is read as 1 - r.
  const Case cases[] = {
      {"group fade", [&] { return UiTweens::Fade(group, 0.0f, linear); }, [&] { return 1 - group.alpha(); }},
      {"graphic fade", [&] { return UiTweens::Fade(image, 0.0f, linear); }, [&] { return 1 - image.alpha(); }},
      {"colour", [&] { return UiTweens::ChangeColor(label, Color(0, 0, 1, 1), linear); },
       [&] { return 1 - label.color().r; }},
      {"anchored move", [&] { return UiTweens::MoveAnchored(image.rectTransform(), {0, 300}, linear); },
       [&] { return image.rectTransform().anchoredPosition().y / 300; }},
      {"spacing", [&] { return UiTweens::CharacterSpacing(label, 20, linear); },
       [&] { return label.characterSpacing() / 20; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the same components, and an earlier case leaves its end value behind, such
    // as an alpha of 0. Putting the start values back makes each reader begin at 0.
    group.SetAlpha(1);
    image.SetAlpha(1);
    label.SetColor(Color::White());
    image.rectTransform().SetAnchoredPosition({0, 0});
    label.SetCharacterSpacing(0);
    const Tween tween = c.start();
    world.Step();
    // One frame is 0.01 / 0.5 = 0.02 of the way.
    EXPECT_NEAR(c.read(), 0.02f, 1e-4f) << "by the frame's 10 ms, not by whole 1/240 s sub-steps";
    world.Step(24);
    EXPECT_NEAR(c.read(), 0.5f, 1e-3f) << "half-way after a quarter second";
    world.Step(24);
    // After 49 frames the progress is about 0.98, so a tween that ends a frame early fails here.
    EXPECT_LT(c.read(), 1.0f);
    world.Step();
    EXPECT_FLOAT_EQ(c.read(), 1.0f);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(UiTweening, TweensAnswerToTheirComponentAsTarget) {
  UiTweens::Fade(group, 0.0f, 1.0f);
  UiTweens::Fade(image, 0.0f, 1.0f);
  UiTweens::CharacterSpacing(label, 50, 1.0f);
  UiTweens::PunchScale(panel, PunchDef{.punch = Vector3(0.5f), .duration = 1.0f});
  world.Step(10);
  EXPECT_TRUE(Tweens::IsTweening(image));
  // The group and the punched rect belong to the same game object. A count of 1 here and again for
  // the panel shows that the target is the component and not its object.
  EXPECT_EQ(Tweens::Kill(group), 1);
  // The second argument completes the tween before it is removed, which is why the scale below is
  // exact.
  EXPECT_EQ(Tweens::Kill(panel, true), 1) << "the punch answers to the rect";
  EXPECT_EQ(panel.transform().localScale(), Vector3(1.0f)) << "a completed punch ends at the start scale";
  const float groupAlpha = group.alpha();
  const float imageAlpha = image.alpha();
  world.Step(10);
  EXPECT_EQ(group.alpha(), groupAlpha) << "killed";
  EXPECT_LT(image.alpha(), imageAlpha) << "tweens of other components run on";

  // Two tweens are left here, the image fade and the label's spacing. Destroying the label leaves
  // the fade alone.
  DestroyImmediate(&label.gameObject());
  world.Step();
  EXPECT_EQ(Tweens::ActiveCount(), 1) << "a destroyed component's tween stops";
}

}  // namespace
}  // namespace engine::testing
