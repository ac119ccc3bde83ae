// Shake path stepping and the punch curve.
#include "engine/tween/ShakePath.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Draws a seeded shake one segment at a time, and shapes a punch as a damped sine. Reset only arms
// the path; Offset finds the segment for u and calls Walk when that differs from the current one,
// otherwise it just blends. The generator and last direction live in the path, so they must stay
// in step with the one ShakeSegment passed in.
constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

void ShakePath::Reset(const Vector3& strengthValue, int vibrato, float randomnessDegrees, bool fade,
                      std::uint32_t seedValue, ShakeSegment& at) {
  strength = strengthValue;
  randomness = std::clamp(randomnessDegrees, 0.0f, 180.0f);
  fadeOut = fade;
  seed = seedValue;
  at = {.index = -1, .points = std::max(vibrato, 1), .from = Vector3(0.0f), .to = Vector3(0.0f)};
}

Vector3 ShakePath::Offset(float u, ShakeSegment& at) {
  u = std::clamp(u, 0.0f, 1.0f);
  const int segments = at.points + 1;
  const float scaled = u * static_cast<float>(segments);
  // With 10 points there are segments 0 to 10, and u = 1 scales to 11; capped at 10, the blend
  // reaches 1 and lands on zero.
  const int s = std::min(static_cast<int>(scaled), segments - 1);
  if (s != at.index) Walk(s, at);
  return glm::mix(at.from, at.to, scaled - static_cast<float>(s));
}

void ShakePath::Walk(int segment, ShakeSegment& at) {
  if (at.index < 0 || segment < at.index) Rewind(at);
  while (at.index < segment) Advance(at);
}

float ShakePath::Uniform() {
  constexpr double range =
      static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1.0;
  return static_cast<float>(static_cast<double>(random() - std::minstd_rand::min()) / range);
}

void ShakePath::Rewind(ShakeSegment& at) {
  random.seed(seed);
  at.index = 0;
  at.from = Vector3(0.0f);
  // A uniform z with a uniform angle spreads directions evenly over the sphere.
  const float z = 2.0f * Uniform() - 1.0f;
  const float phi = 2.0f * kPi * Uniform();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  direction = {r * std::cos(phi), r * std::sin(phi), z};
  at.to = direction * strength;
}

void ShakePath::Advance(ShakeSegment& at) {
  ++at.index;
  at.from = at.to;
  const int point = at.index + 1;  // 1-based index of the point this segment runs to
  if (point > at.points) {
    at.to = Vector3(0.0f);
    return;
  }
  direction = NextDirection();
  // With 10 points, point 2 gets 0.9 of the strength and point 10 gets 0.1.
  const float amplitude =
      fadeOut ? 1.0f - static_cast<float>(point - 1) / static_cast<float>(at.points) : 1.0f;
  at.to = direction * strength * amplitude;
}

Vector3 ShakePath::NextDirection() {
  const Vector3 reverse = -direction;
  // A helper nearly parallel to reverse would leave a cross product too short to normalize.
  const Vector3 helper = std::abs(reverse.x) < 0.9f ? Vectors::right : Vectors::up;
  const Vector3 e1 = glm::normalize(glm::cross(reverse, helper));
  const Vector3 e2 = glm::cross(reverse, e1);
  const float theta = glm::radians(randomness * Uniform());
  const float phi = 2.0f * kPi * Uniform();
  const Vector3 axis = std::cos(phi) * e1 + std::sin(phi) * e2;
  // The axis is perpendicular to reverse, so Rodrigues' rotation needs only these two terms.
  return glm::normalize(reverse * std::cos(theta) + glm::cross(axis, reverse) * std::sin(theta));
}

Vector3 PunchOffset(const Vector3& punch, int vibrato, float elasticity, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  // vibrato 10 gives 20 half waves; 0 still gives one, a single swing out.
  const float halfWaves = static_cast<float>(std::max(1, 2 * vibrato));
  float wave = std::sin(kPi * halfWaves * u);
  if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return punch * ((1.0f - u) * wave);
}

}  // namespace engine
