// Ease curves at known points: the ends, the middle, and known mid values of the curves
// with overshoot, oscillation and bounces.
#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Nothing checks this list against the enum, so a new curve is tested for its end points only once
// it is added here by hand.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveRunsFromZeroToOneAndMeetsInTheMiddle) {
  for (Ease ease : kAll) {
    const int id = static_cast<int>(ease);
    // The ends are compared exactly, not within a tolerance. An exponential curve needs care here:
    // halving per tenth of the range gives 0.03125 at 0.5, but would still leave 2^-10, about
    // 0.001, at 0.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << id;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << id;
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << id;  // clamped
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << id;
    // This depends on the enum's numbering, with the InOut forms on multiples of three. A curve
    // inserted between the others would shift which ones are checked at 0.5.
    const bool symmetric = ease == Ease::Linear || id % 3 == 0;  // InOut forms
    if (symmetric) {
      EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-6f) << id;
    }
  }
}

TEST(Ease, KnownValues) {
  // The expected values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and
  // OutBounce at 0.2 is still on its first arc, 7.5625 * 0.2^2 = 0.3025. With the default shape an
  // Out form mirrors its In form, so the two values at 0.5 add up to 1, as in -0.0876975 and
  // 1.0876975.
  const struct {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::InOutElastic, 0.75f, 0.9880306f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.75f, 0.8828125f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, ShapeChangesOvershootAmplitudeAndPeriod) {
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, {.overshoot = 0.0f}), 0.125f, 1e-6f);  // plain cubic
  // Amplitude 2 shifts the phase by asin(1/2): the wave peaks at t = 0.5.
  EXPECT_NEAR(Evaluate(Ease::InElastic, 0.5f, {.amplitude = 2.0f}), -0.0625f, 1e-6f);
  // The wave has decayed to 2 * 2^-5 = 0.0625 by t = 0.5 and stands at minus half its height
  // there, which gives 1 - 0.03125.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, {.amplitude = 2.0f}), 0.96875f, 1e-6f);
  // The same number comes about differently here: amplitude 1 leaves a wave of 2^-5 = 0.03125, and
  // the longer period puts its full trough at t = 0.5.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, {.period = 0.5f}), 0.96875f, 1e-6f);
  // Amplitudes below 1 would not reach the end value; they count as 1.
  EXPECT_EQ(Evaluate(Ease::OutElastic, 0.5f, {.amplitude = 0.5f}),
            Evaluate(Ease::OutElastic, 0.5f));
}

}  // namespace
}  // namespace engine
