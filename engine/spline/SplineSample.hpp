// Small records of the spline library: a point on a curve, travel direction, point space and
// interpolation mode.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A point on a curve, in world space.
struct SplineSample {
    glm::vec3 position{0.0f};
    // Local +Z looks along increasing percent, local +Y stays as close to world +Y as it can.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    double percent = 0.0;
};

// Forward is towards percent 1, Backward towards percent 0.
enum class SplineDirection { Forward, Backward };

// The end of a curve lengths are measured from.
enum class SplineEnd { Start, End };

// Space in which control points are read or written: world, or the owner's local space.
enum class SplineSpace { World, Local };

enum class SplineInterpolation {
    BSpline,  // clamped uniform B-spline of degree min(3, points - 1), through both end points
    Linear,   // straight segments between consecutive points
};

}  // namespace engine
