// The easing helpers that are not engine curves, and the ranged forms.
#include "game/util/EaseFunctionHelper.hpp"

#include <gtest/gtest.h>

namespace OrvelGames::Utilities::HelperClasses {
namespace {

using Ease = EaseFunctionHelper;

// From 350 to 10 the difference of -340 is taken as +20, so halfway is 350 + 10 = 360. The result
// is not wrapped back to 0. In the other direction 10 - 10 gives 0.
TEST(EaseFunctionHelper, SlerpTakesTheShortWayAcrossZero) {
  EXPECT_FLOAT_EQ(Ease::Slerp(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Ease::Slerp(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(Ease::Slerp(10, 90, 0.5f), 50);
  EXPECT_FLOAT_EQ(Ease::Slerp(0.3f), 0.3f);
}

TEST(EaseFunctionHelper, SpringAndPunch) {
  EXPECT_FLOAT_EQ(Ease::Spring(0), 0);
  EXPECT_FLOAT_EQ(Ease::Spring(1), 1);
  // The spring overshoots its target before settling, so values above 1 are expected; the ranged
  // form gives 10 + 10 * 1.0510158.
  EXPECT_NEAR(Ease::Spring(0.5f), 1.0510158f, 1e-6f);
  EXPECT_FLOAT_EQ(Ease::Spring(2), 1);  // clamped
  EXPECT_NEAR(Ease::Spring(10, 20, 0.5f), 20.510158f, 1e-5f);

  EXPECT_EQ(Ease::Punch(2, 0), 0);
  EXPECT_EQ(Ease::Punch(2, 1), 0);
  // The amplitude 2 has decayed by 2^-0.75 here, with the swing at its peak.
  EXPECT_NEAR(Ease::Punch(2, 0.075f), 1.1892071f, 1e-6f);
}

TEST(EaseFunctionHelper, RangedFormsScaleTheCurve) {
  EXPECT_FLOAT_EQ(Ease::EaseInQuad(10, 20, 0.5f), 12.5f);
  EXPECT_FLOAT_EQ(Ease::EaseOutBounce(0, 100, 0.5f), 76.5625f);
  // The back curve first dips below its start, so the result lies outside the range.
  EXPECT_NEAR(Ease::EaseInBack(0, 10, 0.5f), -0.876975f, 1e-5f);
  EXPECT_FLOAT_EQ(Ease::Linear(4, 8, 0.25f), 5);
  const glm::vec3 moved = Ease::EaseOutSine(glm::vec3(1), glm::vec3(3, 5, 7), 0.5f);
  EXPECT_NEAR(moved.x, 1 + 2 * 0.70710678f, 1e-6f);
  EXPECT_NEAR(moved.z, 1 + 6 * 0.70710678f, 1e-6f);
}

}  // namespace
}  // namespace OrvelGames::Utilities::HelperClasses
