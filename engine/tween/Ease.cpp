// The ease equations, in single precision. Out and InOut forms derive from the In form
// (Out(t) = 1 - In(1 - t)), except Elastic, whose Out form has its own phase.
#include "engine/tween/Ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

enum class Form { In, Out, InOut };

float Power(float t, int power) {
  float result = 1.0f;
  for (int i = 0; i < power; ++i) {
    result *= t;
  }
  return result;
}

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) {
    return n * t * t;
  }
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Elastic(Form form, float t, float amplitude, float period) {
  if (t <= 0.0f || t >= 1.0f) {
    return t <= 0.0f ? 0.0f : 1.0f;
  }
  if (period <= 0.0f) {
    period = form == Form::InOut ? 0.45f : 0.3f;
  }
  // The phase shift makes the curve leave 0 smoothly; a larger amplitude shifts it less.
  float shift = period / 4.0f;
  if (amplitude > 1.0f) {
    shift = period / kTwoPi * std::asin(1.0f / amplitude);
  } else {
    amplitude = 1.0f;
  }
  const auto wave = [&](float u) { return amplitude * std::sin((u - shift) * kTwoPi / period); };
  switch (form) {
    case Form::In:
      return -std::exp2(10.0f * (t - 1.0f)) * wave(t - 1.0f);
    case Form::Out:
      return std::exp2(-10.0f * t) * wave(t) + 1.0f;
    case Form::InOut: {
      const float u = 2.0f * t - 1.0f;
      return u < 0.0f ? -0.5f * std::exp2(10.0f * u) * wave(u)
                      : 0.5f * std::exp2(-10.0f * u) * wave(u) + 1.0f;
    }
  }
  return t;
}

// The In form of each family, named by its In enumerator.
template <Ease Family>
float In(float t, float overshoot) {
  if constexpr (Family == Ease::InSine) {
    return 1.0f - std::cos(t * kPi / 2.0f);
  } else if constexpr (Family == Ease::InQuad) {
    return Power(t, 2);
  } else if constexpr (Family == Ease::InCubic) {
    return Power(t, 3);
  } else if constexpr (Family == Ease::InQuart) {
    return Power(t, 4);
  } else if constexpr (Family == Ease::InQuint) {
    return Power(t, 5);
  } else if constexpr (Family == Ease::InExpo) {
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
  } else if constexpr (Family == Ease::InCirc) {
    return 1.0f - std::sqrt(1.0f - t * t);
  } else if constexpr (Family == Ease::InBack) {
    return t * t * ((overshoot + 1.0f) * t - overshoot);
  } else {
    static_assert(Family == Ease::InBounce);
    return 1.0f - OutBounce(1.0f - t);
  }
}

// One curve of a family that derives from its In form, over a batch, in place.
template <Ease Family>
void Derived(Form form, float overshoot, float* values, std::size_t count) {
  switch (form) {
    case Form::In:
      for (std::size_t i = 0; i < count; ++i) values[i] = In<Family>(values[i], overshoot);
      return;
    case Form::Out:
      for (std::size_t i = 0; i < count; ++i) values[i] = 1.0f - In<Family>(1.0f - values[i], overshoot);
      return;
    case Form::InOut:
      overshoot *= 1.525f;  // keeps the InOut swing as high as the In and Out swings
      for (std::size_t i = 0; i < count; ++i) {
        const float t = values[i];
        values[i] = t < 0.5f ? In<Family>(2.0f * t, overshoot) / 2.0f
                             : 1.0f - In<Family>(2.0f - 2.0f * t, overshoot) / 2.0f;
      }
      return;
  }
}

}  // namespace

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, EaseShape{}); }

float Evaluate(Ease ease, float t, const EaseShape& shape) {
  Evaluate(ease, shape, &t, 1);
  return t;
}

void Evaluate(Ease ease, const EaseShape& shape, float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) values[i] = std::clamp(values[i], 0.0f, 1.0f);
  if (ease == Ease::Linear) {
    return;
  }
  // After Linear the enumerators come in threes: In, Out, InOut of one family.
  const int offset = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto family = static_cast<Ease>(static_cast<int>(Ease::InSine) + offset / 3 * 3);
  const auto form = static_cast<Form>(offset % 3);
  if (family == Ease::InElastic) {
    for (std::size_t i = 0; i < count; ++i) values[i] = Elastic(form, values[i], shape.amplitude, shape.period);
    return;
  }
  if (family == Ease::InBounce && form == Form::Out) {
    for (std::size_t i = 0; i < count; ++i) values[i] = OutBounce(values[i]);
    return;
  }
  // The families in enumeration order; Elastic is handled above.
  constexpr void (*kFamilies[])(Form, float, float*, std::size_t) = {
      &Derived<Ease::InSine>,  &Derived<Ease::InQuad>, &Derived<Ease::InCubic>,
      &Derived<Ease::InQuart>, &Derived<Ease::InQuint>, &Derived<Ease::InExpo>,
      &Derived<Ease::InCirc>,  &Derived<Ease::InBack>, nullptr,
      &Derived<Ease::InBounce>,
  };
  kFamilies[offset / 3](form, shape.overshoot, values, count);
}

}  // namespace engine
