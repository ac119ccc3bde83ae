// The standard ease curves: maps a tween's linear progress to eased progress.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Shape of the curves that have one; the other curves ignore it.
struct EaseShape {
  float overshoot =
      1.70158f;            // Back: how far the curve swings past its ends (≈10 % at the default)
  float amplitude = 1.0f;  // Elastic: peak height as a fraction of the range; below 1 counts as 1
  float period = 0.0f;  // Elastic: oscillation period in units of t; 0 picks 0.3 (0.45 for InOut)
};

// Eased progress for t in [0, 1] (t outside is clamped). Every curve gives 0 at t = 0
// and 1 at t = 1; Back and Elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, const EaseShape& shape);

}  // namespace engine
