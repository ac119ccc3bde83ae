// Spline frames: rest stations by length, current frames from the curve.
#include "engine/deform/SplineFrames.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

// Lays frames along a curve and carries rest points onto its current shape. Bind fixes the
// straight rest axis and each frame's percent on the curve; Evaluate turns those percents into
// positions, axes and the spans that At blends between. Bind only sizes the spans, so Evaluate
// must run before At, and again whenever the curve changes.
glm::mat3 LevelFrame(const glm::vec3& ahead, const glm::vec3& up) {
  glm::vec3 side = glm::cross(up, ahead);
  // A heading parallel to up gives a zero cross product, which normalize would turn into NaN.
  side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::mat3(side, glm::cross(ahead, side), ahead);
}

void SplineFrames::Bind(const SplineCurve& curve, float spacing) {
  percents.clear();
  step = std::max(spacing, 1e-3f);
  const std::size_t count = curve.PointCount();
  if (count < 2) return;
  origin = curve.GetPoint(0, SplineSpace::Local);
  const glm::vec3 axis = curve.GetPoint(count - 1, SplineSpace::Local) - origin;
  const float length = glm::length(axis);
  if (length < 1e-6f) return;
  forward = axis / length;
  // A rest line within about 8 degrees of vertical takes z instead, since y would be nearly
  // parallel to it and leave right ill-defined.
  const glm::vec3 lift = std::abs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  right = glm::normalize(glm::cross(lift, forward));
  up = glm::cross(forward, right);

  // Stations are evenly spaced in local units; Travel measures world units.
  const double worldPerLocal = curve.CalculateLength() / static_cast<double>(length);
  // Rounding up keeps the gap within the spacing: length 1 at step 0.3 gives ceil(3.33) + 1 = 5
  // frames, and step becomes 0.25.
  const auto frames = static_cast<std::size_t>(std::ceil(length / step)) + 1;
  step = length / static_cast<float>(frames - 1);
  for (std::size_t i = 0; i < frames; ++i) {
    const double along = static_cast<double>(step) * static_cast<double>(i);
    // The last frame is pinned to 1, so rounding cannot leave it short of the curve's end.
    percents.push_back(i + 1 == frames ? 1.0 : curve.Travel(0.0, along * worldPerLocal));
  }
  positions.resize(frames);
  rights.resize(frames);
  ups.resize(frames);
  forwards.resize(frames);
  spans.resize(frames - 1);
}

void SplineFrames::Evaluate(const SplineCurve& curve, const glm::mat4& worldToSpace) {
  const std::size_t frames = percents.size();
  if (frames < 2) return;
  const glm::mat3 turn(worldToSpace);
  const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
  glm::vec3 ahead(0.0f, 0.0f, 1.0f);  // kept where coincident points stall the curve
  for (std::size_t i = 0; i < frames; ++i) {
    glm::vec3 velocity;
    const glm::vec3 position = curve.EvaluateExact(percents[i], velocity);
    if (glm::dot(velocity, velocity) > 1e-12f) ahead = glm::normalize(velocity);
    const glm::mat3 axes = turn * LevelFrame(ahead, worldUp);
    positions[i] = glm::vec3(worldToSpace * glm::vec4(position, 1.0f));
    rights[i] = axes[0];
    ups[i] = axes[1];
    forwards[i] = axes[2];
  }
  for (std::size_t i = 0; i + 1 < frames; ++i) {
    spans[i] = {positions[i], positions[i + 1] - positions[i], rights[i], rights[i + 1] - rights[i],
                ups[i],       ups[i + 1] - ups[i],             forwards[i], forwards[i + 1] - forwards[i]};
  }
}

}  // namespace engine

namespace engine {

void SplineFrames::At(const glm::vec3& restPoint, glm::vec3& position, glm::mat3& axes) const {
  if (spans.empty()) {
    position = restPoint;
    axes = glm::mat3(1.0f);
    return;
  }
  const glm::vec3 d = restPoint - origin;
  const float u = glm::dot(d, forward) / step;
  // Only the index is clamped, so points beyond either end extrapolate the end span: with 4 spans,
  // u = 4.4 gives at = 3 and f = 1.4.
  const float at = std::clamp(std::floor(u), 0.0f, static_cast<float>(spans.size() - 1));
  const Segment& s = spans[static_cast<std::size_t>(at)];
  const float f = u - at;
  axes = glm::mat3(s.right + f * s.dRight, s.up + f * s.dUp, s.forward + f * s.dForward);
  position = s.position + f * s.dPosition + glm::dot(d, right) * axes[0] + glm::dot(d, up) * axes[1];
}

}  // namespace engine
