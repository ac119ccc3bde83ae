// Animator: keyframes, loops, triggers and default values on rect transforms; painted shapes.
#include "engine/ui/Animator.hpp"
#include "engine/ui/ShapePainter.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace engine::testing {
namespace {

// A canvas whose root object carries the animator, with the animated image one level below it;
// tracks find that image by the path "Hand". Idle is added first and is where the animator starts;
// "Go" leads to Move.
class AnimatorTest : public UiTest {
 protected:
  AnimatorTest() {
    RectTransform& root = MakeCanvas().rectTransform();
    hand = &MakeImage(root, "Hand", {10.0f, 20.0f}).rectTransform();
    animator = root.gameObject().AddComponent<Animator>();
    animator->AddState("Idle", {});
    AnimationClip clip;
    // The last key sits at 0.5 while the scale track makes the clip 1 second long, so from 0.5 to
    // 1.0 the loop runs x from 100 back to 0.
    clip.tracks.push_back({.path = "Hand",
                           .property = AnimatedProperty::AnchoredPosition,
                           .keys = {{0.0f, {0.0f, 0.0f}}, {0.5f, {100.0f, 0.0f}}}});
    clip.tracks.push_back(
        {.path = "Hand", .property = AnimatedProperty::Scale, .keys = {{0.0f, {1.0f, 0.0f}}, {1.0f, {2.0f, 0.0f}}}});
    animator->AddState("Move", clip);
    animator->AddTrigger("Go", "Move");
  }

  RectTransform* hand = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerPlaysItsLoopingClipAtTheAnimatorsSpeed) {
  world.Step(10);
  EXPECT_EQ(hand->anchoredPosition(), Vector2(10.0f, 20.0f));  // the first state animates nothing
  animator->SetTrigger("Go");
  animator->SetSpeed(0.5f);
  world.StepSeconds(0.5);  // a quarter of the clip at half speed
  EXPECT_NEAR(hand->anchoredPosition().x, 50.0f, 1.0f);
  world.StepSeconds(1.0);  // clip time 0.75: halfway back along the closing segment
  // x falls from 100 at clip time 0.5 to 0 at 1.0, giving 50 at 0.75.
  EXPECT_NEAR(hand->anchoredPosition().x, 50.0f, 1.0f);
  EXPECT_NEAR(hand->transform().localScale().x, 1.75f, 0.02f);
  world.StepSeconds(1.0);  // wrapped: clip time 0.25 again
  EXPECT_NEAR(hand->anchoredPosition().x, 50.0f, 1.0f);
  animator->SetTrigger("Unknown");
  EXPECT_EQ(animator->currentState(), "Move");
}

TEST_F(AnimatorTest, WriteDefaultValuesRestoresWhatTheTracksFoundAndStops) {
  animator->SetTrigger("Go");
  world.StepSeconds(0.3);
  // By now x is near 60 and the scale near 1.3. The animator must also leave Move, or the steps
  // below would write track values over the restored ones.
  animator->WriteDefaultValues();
  world.Step(3);
  EXPECT_EQ(hand->anchoredPosition(), Vector2(10.0f, 20.0f));
  EXPECT_FLOAT_EQ(hand->transform().localScale().x, 1.0f);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST(AnimationTrack, SmoothKeysPassThroughEveryKeyAndCloseTheLoop) {
  AnimationTrack track{.path = "", .property = AnimatedProperty::AnchoredPosition, .keys = {{0.0f, {0, 0}}, {0.25f, {1, 1}}, {0.5f, {0, 2}}, {0.75f, {-1, 1}}},
                       .interpolation = KeyInterpolation::Smooth};
  for (const Keyframe& key : track.keys) EXPECT_EQ(track.Evaluate(key.time, 1.0f, true), key.value);
  // Just before the wrap the curve is nearing the first key again, coming from x -1 at 0.75.
  EXPECT_NEAR(track.Evaluate(0.999f, 1.0f, true).x, 0.0f, 0.02f);
  EXPECT_EQ(track.Evaluate(5.0f, 1.0f, false), Vector2(-1, 1));  // a clip that does not loop holds
}

TEST(ShapePainter, ShapesCoverTheirInsideWithSoftEdges) {
  ShapePainter painter(64, 64);
  // The fractional radius puts the boundary at x 52.2, so the pixel in column 52 sampled below is
  // partly covered. The erased circle of radius 8 leaves column 46 inside the ring.
  painter.Fill(sdf::Circle({32, 32}, 20.2f), Color::White());
  painter.Erase(sdf::Circle({32, 32}, 8));
  auto texture = painter.Finish("Ring");
  EXPECT_EQ(texture->GetPixel(32, 32).a, 0);       // cut out
  EXPECT_EQ(texture->GetPixel(32 + 14, 32).a, 255);  // inside the ring
  EXPECT_EQ(texture->GetPixel(2, 2).a, 0);          // outside
  const auto edge = texture->GetPixel(32 + 20, 32).a;
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
}

}  // namespace
}  // namespace engine::testing
