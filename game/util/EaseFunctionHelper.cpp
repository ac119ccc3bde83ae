// The easing functions that are not engine ease curves.
#include "game/util/EaseFunctionHelper.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace OrvelGames::Utilities::HelperClasses {

// Computes the angle, spring and punch curves by formula, without state. Slerp adds or removes a
// full turn when the direct way exceeds 180 degrees: 350 to 10 at 0.5 gives 360.
float EaseFunctionHelper::Slerp(float start, float end, float value) {
  if (end - start < -180.0f) {
    return start + ((360.0f - start) + end) * value;
  }
  if (end - start > 180.0f) {
    return start - ((360.0f - end) + start) * value;
  }
  return start + (end - start) * value;
}

float EaseFunctionHelper::Spring(float value) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // Must precede the power below: a negative rest with a fractional exponent would give NaN.
  value = std::clamp(value, 0.0f, 1.0f);
  const float rest = 1.0f - value;
  return (std::sin(value * kPi * (0.2f + 2.5f * value * value * value)) * std::pow(rest, 2.2f) +
          value) *
         (1.0f + 1.2f * rest);
}

float EaseFunctionHelper::Punch(float amplitude, float value) {
  // At 1 the formula would still leave about 0.0008 of amplitude.
  if (value == 0.0f || value == 1.0f) {
    return 0.0f;
  }
  constexpr float kPeriod = 0.3f;
  return amplitude * std::exp2(-10.0f * value) *
         std::sin(value * 2.0f * std::numbers::pi_v<float> / kPeriod);
}

}  // namespace OrvelGames::Utilities::HelperClasses
