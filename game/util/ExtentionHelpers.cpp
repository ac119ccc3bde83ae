// Number abbreviation, rotation clamping, pose snapshots and the shared random generator.
#include "game/util/ExtentionHelpers.hpp"

#include <algorithm>
#include <cmath>

#include "game/util/NumberFormat.hpp"

namespace OrvelGames::Utility::Extentions {

// Turns numbers into short text, limits rotations, reads poses from transforms and holds the
// random generator that the GetRandom templates default to. That generator is the only state kept
// between calls; the other functions depend on their arguments alone. The pose functions build on
// each other: the three basic ones read position, rotation and scale, and the variants with
// directions call one of them and add world vectors.
std::string ExtentionHelpers::AbbrivateNum(double num) {
  // Negative numbers of any size also leave here, as do NaN and the infinities, which have no
  // usable logarithm for the steps below.
  if (num < 1000 || !std::isfinite(num)) {
    return FormatGrouped(num, 0);
  }
  constexpr double kLog1000 = 6.907755278982137;
  // A finite double stays below 1000^103, so k - 1 is always inside the table.
  const int k = static_cast<int>(std::log(num) / kLog1000);
  // Scales the number to its power of 1000: 1234567 has k = 2 and v = 1.234567, which ends as
  // "1.23m".
  const double v = num / std::pow(1000.0, k);
  // Cutting to four characters drops digits without rounding them, and can leave a point at the
  // end: 123456 gives "123.".
  std::string text = FormatFixed(v, 2).substr(0, 4);
  const auto first = text.find_first_not_of('.');
  const auto last = text.find_last_not_of('.');
  // Trims that point, so the result reads "123k".
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  // The table begins at 1000^1, hence k - 1: k = 1 takes entry 0, "k".
  return text + std::string(CURRENCY_ABBREVATIONS[static_cast<std::size_t>(k - 1)]);
}

double ExtentionHelpers::Lerp(float value, double start, double end) {
  // A value of 1.5 therefore gives end, not a point beyond it.
  return start + (end - start) * std::clamp(value, 0.0f, 1.0f);
}

glm::vec4 ExtentionHelpers::SetAlpha(glm::vec4 color, float alphaValue) {
  color.a = alphaValue;
  return color;
}

std::string ExtentionHelpers::GetLastType(std::string_view fullTypeName) {
  // "A.B.C" gives "C"; a text that ends in a dot gives an empty string.
  const auto dot = fullTypeName.rfind('.');
  return std::string(dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(dot + 1));
}

glm::quat ExtentionHelpers::ClampRotation(glm::quat q, glm::vec3 boundsMin, glm::vec3 boundsMax) {
  const auto clampAxis = [&](float c, int axis) {
    // Only the ratio to w counts, so q and -q, which are the same rotation, give the same angles.
    const float angle = glm::degrees(2.0f * std::atan(c / q.w));
    // std::clamp requires each minimum to be no greater than its maximum.
    const float clamped = std::clamp(angle, boundsMin[axis], boundsMax[axis]);
    return std::tan(glm::radians(clamped) / 2.0f);
  };
  // The components are already ratios to w, so w is 1. A turn of 90 degrees about x with a maximum
  // of 60 gives x = tan(30 degrees), about 0.577.
  return glm::quat(1.0f, clampAxis(q.x, 0), clampAxis(q.y, 1), clampAxis(q.z, 2));
}

std::mt19937& ExtentionHelpers::RandomGenerator() {
  // Seeded once, on the first call. Later calls return the same object, so seeding it through the
  // reference affects every caller that uses the default.
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

using Utility::HelperClasses::TransformData;
using Utility::HelperClasses::TransformDataWithDirection;
using Utility::HelperClasses::TransformDataWithDirections;

TransformData ExtentionHelpers::GetTransformData(const engine::Transform& transform) {
  return {transform.position(), transform.rotation(), transform.localScale()};
}

TransformData ExtentionHelpers::GetLocalTransformData(const engine::Transform& transform) {
  return {transform.localPosition(), transform.localRotation(), transform.localScale()};
}

TransformData ExtentionHelpers::GetTransformDataWithLossyScale(const engine::Transform& transform) {
  return {transform.position(), transform.rotation(), transform.lossyScale()};
}

TransformDataWithDirection ExtentionHelpers::GetTransformDataWithDirection(
    const engine::Transform& transform) {
  return {GetTransformData(transform), transform.forward()};
}

TransformDataWithDirection ExtentionHelpers::GetLocalTransformDataWithDirection(
    const engine::Transform& transform) {
  // Mixes spaces: the pose is relative to the parent, the direction is not.
  return {GetLocalTransformData(transform), transform.forward()};
}

TransformDataWithDirection ExtentionHelpers::GetTransformDataWithDirectionAndLossyScale(
    const engine::Transform& transform) {
  return {GetTransformDataWithLossyScale(transform), transform.forward()};
}

TransformDataWithDirections ExtentionHelpers::GetTransformDataWithDirections(
    const engine::Transform& transform) {
  // The directions go in as up, right, forward; all are vectors, so a swapped order would still
  // compile.
  return {GetTransformData(transform), transform.up(), transform.right(), transform.forward()};
}

TransformDataWithDirections ExtentionHelpers::GetLocalTransformDataWithDirections(
    const engine::Transform& transform) {
  return {GetLocalTransformData(transform), transform.up(), transform.right(), transform.forward()};
}

TransformDataWithDirections ExtentionHelpers::GetTransformDataWithDirectionsAndLossyScale(
    const engine::Transform& transform) {
  return {GetTransformDataWithLossyScale(transform), transform.up(), transform.right(),
          transform.forward()};
}

}  // namespace OrvelGames::Utility::Extentions
