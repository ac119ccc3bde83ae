// The standard ease curves: maps a tween's linear progress to eased progress.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// After Linear, each family lists In, Out, InOut in that order; Evaluate relies on it.
enum class Ease : std::uint8_t {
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
  // Back: how far the curve swings past its ends (the default swings about 10 %).
  float overshoot = 1.70158f;
  // Elastic: peak height as a fraction of the range; values below 1 count as 1.
  float amplitude = 1.0f;
  // Elastic: oscillation period in units of t; 0 picks 0.3 (0.45 for the InOut form).
  float period = 0.0f;

  bool operator==(const EaseShape&) const = default;
};

// Whether the curve reads an EaseShape (the Back and Elastic families).
constexpr bool HasShape(Ease ease) {
  return (ease >= Ease::InBack && ease <= Ease::InOutBack) ||
         (ease >= Ease::InElastic && ease <= Ease::InOutElastic);
}

// Eased progress for t in [0, 1] (t outside is clamped). Every curve gives 0 at t = 0
// and 1 at t = 1; Back and Elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, const EaseShape& shape);
// The same for a batch: each of values[0, count) is replaced by its eased value. The curve is
// chosen once for the whole batch.
void Evaluate(Ease ease, const EaseShape& shape, float* values, std::size_t count);

}  // namespace engine
