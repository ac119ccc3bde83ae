// Easing functions in two forms: f(value) maps progress to eased progress, and
// f(start, end, value) = start + (end - start) * f(value). The standard curves are the
// engine's ease curves (Back overshoots by 1.70158); progress is clamped to [0, 1].
#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Ease.hpp"

namespace OrvelGames::Utilities::HelperClasses {

// Turns linear progress into eased progress, without any state. The one-argument form of a
// standard curve asks the engine for the factor; the three-argument form calls that overload and
// hands the factor to Ranged, which scales it onto start and end. Both forms of a curve therefore
// agree, and a change to the one-argument form reaches the other. Slerp, Spring and Punch have
// formulas of their own, and the vector forms repeat the arithmetic of Ranged for glm::vec3.
class EaseFunctionHelper {
 public:
  // Returned as given, with no clamping here, unlike Spring.
  static float Linear(float value) { return value; }
  // Since nothing limits value, progress outside [0, 1] extrapolates: from 0 to 10, a value of 1.5
  // gives 15.
  static float Linear(float start, float end, float value) { return Ranged(start, end, value); }

  // In curves start slowly and finish fast. This one squares progress, so 0.5 becomes 0.25.
  static float EaseInQuad(float value) { return engine::Evaluate(engine::Ease::InQuad, value); }
  static float EaseInQuad(float start, float end, float value) {
    // The single argument selects the one-argument overload, so this is no recursion. From 10 to
    // 20 at 0.5 the factor 0.25 gives 12.5.
    return Ranged(start, end, EaseInQuad(value));
  }
  // Out curves mirror the In curves, 1 - in(1 - value): fast first, then slowing. Here 0.5 becomes
  // 0.75.
  static float EaseOutQuad(float value) { return engine::Evaluate(engine::Ease::OutQuad, value); }
  static float EaseOutQuad(float start, float end, float value) {
    return Ranged(start, end, EaseOutQuad(value));
  }
  // InOut curves run the In shape, halved, up to the midpoint and the Out shape after it, so 0.5
  // stays 0.5. Here 0.25 becomes 0.125.
  static float EaseInOutQuad(float value) {
    return engine::Evaluate(engine::Ease::InOutQuad, value);
  }
  static float EaseInOutQuad(float start, float end, float value) {
    return Ranged(start, end, EaseInOutQuad(value));
  }
  // The third power holds back longer than the square: 0.5 becomes 0.125.
  static float EaseInCubic(float value) { return engine::Evaluate(engine::Ease::InCubic, value); }
  static float EaseInCubic(float start, float end, float value) {
    return Ranged(start, end, EaseInCubic(value));
  }
  // The mirror of the cubic start: 0.5 becomes 0.875.
  static float EaseOutCubic(float value) { return engine::Evaluate(engine::Ease::OutCubic, value); }
  static float EaseOutCubic(float start, float end, float value) {
    return Ranged(start, end, EaseOutCubic(value));
  }
  // Half of the cubic start at doubled progress: 0.25 becomes 0.5 * 0.5^3 = 0.0625.
  static float EaseInOutCubic(float value) {
    return engine::Evaluate(engine::Ease::InOutCubic, value);
  }
  static float EaseInOutCubic(float start, float end, float value) {
    return Ranged(start, end, EaseInOutCubic(value));
  }
  // Fourth power: 0.5 becomes 0.0625.
  static float EaseInQuart(float value) { return engine::Evaluate(engine::Ease::InQuart, value); }
  static float EaseInQuart(float start, float end, float value) {
    return Ranged(start, end, EaseInQuart(value));
  }
  // At half progress only 0.0625 of the way is left.
  static float EaseOutQuart(float value) { return engine::Evaluate(engine::Ease::OutQuart, value); }
  static float EaseOutQuart(float start, float end, float value) {
    return Ranged(start, end, EaseOutQuart(value));
  }
  static float EaseInOutQuart(float value) {
    return engine::Evaluate(engine::Ease::InOutQuart, value);
  }
  static float EaseInOutQuart(float start, float end, float value) {
    return Ranged(start, end, EaseInOutQuart(value));
  }
  // Fifth power, the steepest of the polynomial curves here: 0.5 becomes 0.03125.
  static float EaseInQuint(float value) { return engine::Evaluate(engine::Ease::InQuint, value); }
  static float EaseInQuint(float start, float end, float value) {
    return Ranged(start, end, EaseInQuint(value));
  }
  // At half progress the value has already covered 0.96875 of the way.
  static float EaseOutQuint(float value) { return engine::Evaluate(engine::Ease::OutQuint, value); }
  static float EaseOutQuint(float start, float end, float value) {
    return Ranged(start, end, EaseOutQuint(value));
  }
  static float EaseInOutQuint(float value) {
    return engine::Evaluate(engine::Ease::InOutQuint, value);
  }
  static float EaseInOutQuint(float start, float end, float value) {
    return Ranged(start, end, EaseInOutQuint(value));
  }
  // A quarter of a cosine wave, 1 - cos(value * pi / 2), gentler than the square: 0.5 becomes
  // about 0.293.
  static float EaseInSine(float value) { return engine::Evaluate(engine::Ease::InSine, value); }
  static float EaseInSine(float start, float end, float value) {
    return Ranged(start, end, EaseInSine(value));
  }
  // The matching quarter of a sine wave: 0.5 becomes about 0.707.
  static float EaseOutSine(float value) { return engine::Evaluate(engine::Ease::OutSine, value); }
  static float EaseOutSine(float start, float end, float value) {
    return Ranged(start, end, EaseOutSine(value));
  }
  static float EaseInOutSine(float value) {
    return engine::Evaluate(engine::Ease::InOutSine, value);
  }
  static float EaseInOutSine(float start, float end, float value) {
    return Ranged(start, end, EaseInOutSine(value));
  }
  // Grows by powers of two, so nearly all of the movement falls in the last part of the time.
  static float EaseInExpo(float value) { return engine::Evaluate(engine::Ease::InExpo, value); }
  static float EaseInExpo(float start, float end, float value) {
    return Ranged(start, end, EaseInExpo(value));
  }
  // The reverse: nearly all of the movement happens early, followed by a long, slow arrival.
  static float EaseOutExpo(float value) { return engine::Evaluate(engine::Ease::OutExpo, value); }
  static float EaseOutExpo(float start, float end, float value) {
    return Ranged(start, end, EaseOutExpo(value));
  }
  static float EaseInOutExpo(float value) {
    return engine::Evaluate(engine::Ease::InOutExpo, value);
  }
  static float EaseInOutExpo(float start, float end, float value) {
    return Ranged(start, end, EaseInOutExpo(value));
  }
  // Follows a quarter circle, 1 - sqrt(1 - value^2): 0.5 becomes about 0.134, and the slope grows
  // without limit towards the end.
  static float EaseInCirc(float value) { return engine::Evaluate(engine::Ease::InCirc, value); }
  static float EaseInCirc(float start, float end, float value) {
    return Ranged(start, end, EaseInCirc(value));
  }
  // Starts at its steepest and flattens out: 0.5 becomes about 0.866.
  static float EaseOutCirc(float value) { return engine::Evaluate(engine::Ease::OutCirc, value); }
  static float EaseOutCirc(float start, float end, float value) {
    return Ranged(start, end, EaseOutCirc(value));
  }
  static float EaseInOutCirc(float value) {
    return engine::Evaluate(engine::Ease::InOutCirc, value);
  }
  static float EaseInOutCirc(float start, float end, float value) {
    return Ranged(start, end, EaseInOutCirc(value));
  }
  // The bounces come first and grow, as the mirror of EaseOutBounce.
  static float EaseInBounce(float value) { return engine::Evaluate(engine::Ease::InBounce, value); }
  static float EaseInBounce(float start, float end, float value) {
    return Ranged(start, end, EaseInBounce(value));
  }
  // Reaches 1 several times before the end, first at about 0.364, and falls back between. A factor
  // of 1 therefore does not mean that the movement is over.
  static float EaseOutBounce(float value) {
    return engine::Evaluate(engine::Ease::OutBounce, value);
  }
  static float EaseOutBounce(float start, float end, float value) {
    return Ranged(start, end, EaseOutBounce(value));
  }
  static float EaseInOutBounce(float value) {
    return engine::Evaluate(engine::Ease::InOutBounce, value);
  }
  static float EaseInOutBounce(float start, float end, float value) {
    return Ranged(start, end, EaseInOutBounce(value));
  }
  // Pulls back first, so the factor is negative early on: 0.5 gives about -0.088, and a range from
  // 0 to 100 then yields about -8.8.
  static float EaseInBack(float value) { return engine::Evaluate(engine::Ease::InBack, value); }
  static float EaseInBack(float start, float end, float value) {
    return Ranged(start, end, EaseInBack(value));
  }
  // Runs past the target and returns: 0.5 gives about 1.088. Callers must accept results outside
  // start and end.
  static float EaseOutBack(float value) { return engine::Evaluate(engine::Ease::OutBack, value); }
  static float EaseOutBack(float start, float end, float value) {
    return Ranged(start, end, EaseOutBack(value));
  }
  // Dips below 0 in the first half and rises above 1 in the second.
  static float EaseInOutBack(float value) {
    return engine::Evaluate(engine::Ease::InOutBack, value);
  }
  static float EaseInOutBack(float start, float end, float value) {
    return Ranged(start, end, EaseInOutBack(value));
  }
  // Swings around 0 with growing strength before it shoots to 1, so results can lie on the far
  // side of start.
  static float EaseInElastic(float value) {
    return engine::Evaluate(engine::Ease::InElastic, value);
  }
  static float EaseInElastic(float start, float end, float value) {
    return Ranged(start, end, EaseInElastic(value));
  }
  // Shoots past 1 early and swings around it with fading strength.
  static float EaseOutElastic(float value) {
    return engine::Evaluate(engine::Ease::OutElastic, value);
  }
  static float EaseOutElastic(float start, float end, float value) {
    return Ranged(start, end, EaseOutElastic(value));
  }
  static float EaseInOutElastic(float value) {
    return engine::Evaluate(engine::Ease::InOutElastic, value);
  }
  static float EaseInOutElastic(float start, float end, float value) {
    return Ranged(start, end, EaseInOutElastic(value));
  }

  // Angles in degrees, interpolated the shorter way across 0/360; may leave [0, 360).
  static float Slerp(float value) { return value; }
  // Expects both angles within one turn, since at most 360 is corrected. A difference of exactly
  // 180 takes the direct way: 0 to 180 at 0.5 gives 90. Value is not clamped.
  static float Slerp(float start, float end, float value);

  // Overshoots and settles like a spring; value is clamped to [0, 1].
  static float Spring(float value);
  // Passes end before it settles: from 0 to 100, a value of 0.5 gives about 105, and 1 gives 100.
  static float Spring(float start, float end, float value) {
    return Ranged(start, end, Spring(value));
  }

  // A decaying wave that starts and ends at 0, peaking near amplitude.
  static float Punch(float amplitude, float value);

  // One factor scales all three components, so the point stays on the straight line from start to
  // end and only its speed changes.
  static glm::vec3 EaseInSine(glm::vec3 start, glm::vec3 end, float value) {
    return start + (end - start) * EaseInSine(value);
  }
  static glm::vec3 EaseOutSine(glm::vec3 start, glm::vec3 end, float value) {
    return start + (end - start) * EaseOutSine(value);
  }
  // Half of the time covers about 0.866 of the distance.
  static glm::vec3 EaseOutCirc(glm::vec3 start, glm::vec3 end, float value) {
    return start + (end - start) * EaseOutCirc(value);
  }

 private:
  // Leaves eased unclamped, which lets Back, Elastic and Spring overshoot. A falling range works
  // too: 20 to 10 at 0.25 gives 17.5.
  static float Ranged(float start, float end, float eased) { return start + (end - start) * eased; }
};

}  // namespace OrvelGames::Utilities::HelperClasses
