// Tests of SplineCurve: shape, degree, ends, travel by distance, projection, rotation, owner
// space and cache invalidation, against brute-force references on the exact curve.
#include "engine/spline/SplineCurve.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::SplineCurve;
using engine::SplineDirection;
using engine::SplineInterpolation;
using engine::SplineSpace;

// A three-block vehicle heading +Z at cell (2, 3) turning left (-X) along its row: its blocks,
// the midpoints either side of the head, then the cells of the new path (cell (x, y) at x, 0, y).
const std::vector<glm::vec3> TURN = {{2, 0, 1}, {2, 0, 2}, {2, 0, 2.5f}, {2, 0, 3},
                                     {1.5f, 0, 3}, {1, 0, 3}, {0, 0, 3}};

// Builds a curve with the owner matrix and sample rate left at their defaults. Points are given in
// world space, the default of SetPoints.
SplineCurve MakeCurve(const std::vector<glm::vec3>& points,
                      SplineInterpolation mode = SplineInterpolation::BSpline) {
    SplineCurve curve;
    curve.SetInterpolation(mode);
    curve.SetPoints(points);
    return curve;
}

std::string Str(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Bounds the straight distance between the points, not each component. A NaN in either point fails
// too, since no comparison with NaN is true.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                   const std::string& what) {
    EXPECT_LE(glm::distance(actual, expected), tolerance)
        << what << ": got " << Str(actual) << ", expected " << Str(expected);
}

// Steps of the reference length: finer steps would sum the float noise of the positions.
constexpr int LENGTH_STEPS = 20000;
// Over the full range this is a step of 5e-6, far finer than the 2e-3 margin ReferenceNearest puts
// on each side of its best step.
constexpr int NEAREST_STEPS = 200000;

// Length of the exact curve between two percents by dense summation.
double ReferenceLength(const SplineCurve& curve, double from, double to) {
    // The sum is kept in double although each chord is a float, so that 20,000 additions do not
    // pile up rounding. Chords cut corners, so apart from float noise the result approaches the
    // true length from below.
    double length = 0.0;
    glm::vec3 previous = curve.Evaluate(from).position;
    for (int i = 1; i <= LENGTH_STEPS; ++i) {
        const glm::vec3 next = curve.Evaluate(from + (to - from) * i / LENGTH_STEPS).position;
        length += glm::distance(previous, next);
        previous = next;
    }
    return length;
}

// Nearest point of the exact curve within [from, to]: a dense search, then bisection on the
// perpendicular condition, since float distances are too flat near the minimum to go further.
glm::vec3 ReferenceNearest(const SplineCurve& curve, const glm::vec3& point, double from, double to) {
    // The first pass finds which part of the curve is closest. On a tie the strict < keeps the
    // lower percent.
    double best = from;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i <= NEAREST_STEPS; ++i) {
        const double percent = from + (to - from) * i / NEAREST_STEPS;
        const float distance = glm::distance(curve.Evaluate(percent).position, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = percent;
        }
    }
    // Signed distance along the heading from the point to the curve: negative while the nearest
    // position is still ahead, positive once it is passed, and zero where the connecting line is
    // perpendicular to the curve.
    const auto along = [&](double percent) {
        const engine::SplineSample sample = curve.Evaluate(percent);
        return glm::dot(sample.position - point, sample.rotation * glm::vec3(0, 0, 1));
    };
    // The bracket is cut to the given range, so the refinement cannot leave it.
    double lo = std::max(from, best - 2e-3), hi = std::min(to, best + 2e-3);
    // Without a change of sign there is no perpendicular foot in the bracket, as when the nearest
    // point is an end of the range. The result of the dense search then stands.
    if (along(lo) < 0.0f && along(hi) > 0.0f) {
        // Sixty halvings shrink a bracket of at most 4e-3 to below what a double can resolve. Each
        // one moves lo up if the middle is still short of the foot, and hi down otherwise.
        for (int i = 0; i < 60; ++i) {
            const double middle = 0.5 * (lo + hi);
            (along(middle) < 0.0f ? lo : hi) = middle;
        }
        best = 0.5 * (lo + hi);
    }
    return curve.Evaluate(best).position;
}

TEST(SplineCurveTest, StartsAtFirstPointAndEndsAtLastPoint) {
    // The owner turns by 0.7 radians and then shifts. Points go in and come out in world space, so
    // the expected ends are the same as without an owner.
    const glm::mat4 owner = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3, 1, -2)), 0.7f,
                                        glm::vec3(0, 1, 0));
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        SplineInterpolation mode;
        glm::mat4 owner;
    } cases[] = {
        {"two points", {{0, 0, 0}, {1, 2, 3}}, SplineInterpolation::BSpline, glm::mat4(1.0f)},
        {"three points", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, SplineInterpolation::BSpline, glm::mat4(1.0f)},
        {"turn", TURN, SplineInterpolation::BSpline, glm::mat4(1.0f)},
        {"turn, moved owner", TURN, SplineInterpolation::BSpline, owner},
        {"turn, linear", TURN, SplineInterpolation::Linear, owner},
    };
    for (const auto& c : cases) {
        SplineCurve curve;
        // Set before the points, so that they are converted to local space under this owner. In
        // the other order the curve would move with the matrix and miss the expected ends.
        curve.SetOwnerMatrix(c.owner);
        curve.SetInterpolation(c.mode);
        curve.SetPoints(c.points);
        ExpectVecNear(curve.Evaluate(0.0).position, c.points.front(), 1e-5f, c.name);
        ExpectVecNear(curve.Evaluate(1.0).position, c.points.back(), 1e-5f, c.name);
        // The same ends again through the sampled read, which must not drift from the exact one.
        ExpectVecNear(curve.EvaluatePosition(0.0), c.points.front(), 1e-5f, c.name);
        ExpectVecNear(curve.EvaluatePosition(1.0), c.points.back(), 1e-5f, c.name);
        // Percents outside [0, 1] clamp to the ends.
        ExpectVecNear(curve.Evaluate(-0.5).position, c.points.front(), 1e-5f, c.name);
        // The reported percent is the clamped one, exactly 1.0, not the 1.5 that was asked for.
        EXPECT_EQ(curve.Evaluate(1.5).percent, 1.0) << c.name;
    }
}

TEST(SplineCurveTest, DegreeFollowsPointCountAndMode) {
    // Four points make a single cubic, whose weights at the middle are 1, 3, 3 and 1 over 8. In
    // linear mode they make three segments of equal percent whatever their lengths, so 1/3 lands
    // on b and 0.5 halfway from b to c.
    const glm::vec3 a(0, 0, 0), b(4, 2, 0), c(4, 0, 8), d(-2, 6, 1);
    // Eight points with degree three give 8 - 3 = 5 spans, so 0.4 is the joint between the second
    // and third. There a uniform cubic weighs three neighbouring points by 1/6, 4/6 and 1/6, here
    // eight[2] to eight[4].
    const std::vector<glm::vec3> eight = {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {5, 0, 2},
                                          {3, 4, 4}, {7, 1, 0}, {8, 8, 8}, {9, 0, 1}};
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        SplineInterpolation mode;
        double percent;
        glm::vec3 expected;
    } cases[] = {
        {"one point: constant", {b}, SplineInterpolation::BSpline, 0.3, b},
        {"two points: straight segment", {a, b}, SplineInterpolation::BSpline, 0.25, 0.75f * a + 0.25f * b},
        {"three points: quadratic", {a, b, c}, SplineInterpolation::BSpline, 0.25,
         0.5625f * a + 0.375f * b + 0.0625f * c},
        {"four points: cubic", {a, b, c, d}, SplineInterpolation::BSpline, 0.5,
         (a + 3.0f * b + 3.0f * c + d) / 8.0f},
        {"eight points: uniform cubic inside", eight, SplineInterpolation::BSpline, 0.4,
         (eight[2] + 4.0f * eight[3] + eight[4]) / 6.0f},
        {"linear: through every point", {a, b, c, d}, SplineInterpolation::Linear, 1.0 / 3.0, b},
        {"linear: along a segment", {a, b, c, d}, SplineInterpolation::Linear, 0.5, 0.5f * b + 0.5f * c},
    };
    for (const auto& t : cases) {
        const SplineCurve curve = MakeCurve(t.points, t.mode);
        ExpectVecNear(curve.Evaluate(t.percent).position, t.expected, 1e-5f, t.name);
    }
}

TEST(SplineCurveTest, CollinearPointsGiveAStraightCurve) {
    const glm::vec3 origin(1, 2, 3);
    const glm::vec3 direction = glm::normalize(glm::vec3(2, 1, -2));
    // Uneven gaps, so percent and distance do not run in proportion; the last entry is also the
    // expected length of 6.
    const std::vector<float> along = {0.0f, 0.5f, 2.0f, 2.25f, 6.0f};
    std::vector<glm::vec3> points;
    for (float s : along) {
        points.push_back(origin + direction * s);
    }
    for (SplineInterpolation mode : {SplineInterpolation::BSpline, SplineInterpolation::Linear}) {
        const SplineCurve curve = MakeCurve(points, mode);
        const std::string name = mode == SplineInterpolation::BSpline ? "b-spline" : "linear";
        EXPECT_NEAR(curve.CalculateLength(), 6.0, 1e-4) << name;
        for (double p = 0.0; p <= 1.0; p += 0.05) {
            const engine::SplineSample sample = curve.Evaluate(p);
            const glm::vec3 offset = sample.position - origin;
            // Subtracting the part of the offset that lies along the direction leaves the distance
            // off the line, which must vanish. The heading is checked as well, since the positions
            // alone would also fit a curve that doubles back.
            ExpectVecNear(offset, direction * glm::dot(offset, direction), 1e-5f, name + " off the line");
            ExpectVecNear(sample.rotation * glm::vec3(0, 0, 1), direction, 1e-4f, name + " heading");
        }
        for (double distance : {0.3, 1.0, 4.5}) {
            // On a straight line arc length equals distance, so the expected position needs no
            // reference curve.
            ExpectVecNear(curve.EvaluatePosition(curve.Travel(0.0, distance)),
                          origin + direction * static_cast<float>(distance), 1e-4f, name + " travel");
        }
    }
}

TEST(SplineCurveTest, TravelClampsAtBothEnds) {
    // Uneven spacing: percent is not proportional to distance here.
    const SplineCurve curve = MakeCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {6, 0, 0}, {10, 0, 0}});
    const struct {
        double from;
        double distance;
        SplineDirection direction;
        double expectedX;
    } cases[] = {
        {0.5, 100.0, SplineDirection::Forward, 10.0},  {0.5, 100.0, SplineDirection::Backward, 0.0},
        {1.0, 0.5, SplineDirection::Forward, 10.0},    {0.0, 0.5, SplineDirection::Backward, 0.0},
        {0.0, 3.0, SplineDirection::Forward, 3.0},     {1.0, 2.5, SplineDirection::Backward, 7.5},
        {0.0, 10.0, SplineDirection::Forward, 10.0},   {0.0, -2.0, SplineDirection::Backward, 2.0},
    };
    // Distances beyond the curve stop at x = 10 or x = 0. From the end, 2.5 back gives 10 - 2.5 =
    // 7.5, and a negative distance turns the direction round: -2 backward from the start reaches x
    // = 2.
    for (const auto& c : cases) {
        const double reached = curve.Travel(c.from, c.distance, c.direction);
        EXPECT_GE(reached, 0.0);
        EXPECT_LE(reached, 1.0);
        EXPECT_NEAR(curve.EvaluatePosition(reached).x, c.expectedX, 1e-4)
            << "from " << c.from << " by " << c.distance;
    }
    // Exact comparisons: a travel that overshoots returns the end itself, not a percent close to
    // it, so callers can test for 1.0 and 0.0.
    EXPECT_EQ(curve.Travel(0.5, 100.0), 1.0);
    EXPECT_EQ(curve.Travel(0.5, 100.0, SplineDirection::Backward), 0.0);
    // A zero distance returns the starting percent unchanged, without a detour through lengths
    // that could round it.
    EXPECT_EQ(curve.Travel(0.37, 0.0), 0.37);
}

TEST(SplineCurveTest, TravelFollowsArcLengthAroundATurn) {
    const SplineCurve curve = MakeCurve(TURN);
    const double total = ReferenceLength(curve, 0.0, 1.0);
    // The tolerance is relative, one part in ten thousand, and applies to the built-in length
    // against the dense sum over the exact curve.
    EXPECT_NEAR(curve.CalculateLength(), total, 1e-4 * total);
    const struct {
        double from;
        double distance;
    } cases[] = {{0.0, 1.0}, {0.1, 2.0}, {0.35, 0.5}, {0.2, 2.4}, {0.6, 1.25}};
    for (const auto& c : cases) {
        const double reached = curve.Travel(c.from, c.distance);
        // Travel and CalculateLength must agree with each other far more tightly than either
        // agrees with the reference on the next line, since one undoes the other.
        EXPECT_NEAR(curve.CalculateLength(c.from, reached), c.distance, 1e-6);
        EXPECT_NEAR(ReferenceLength(curve, c.from, reached), c.distance, 1e-4 * c.distance)
            << "from " << c.from << " by " << c.distance;
        // Travelling back the same distance returns to the start. This works only for cases that
        // stop short of the end; a clamped travel would have lost part of its distance, and the
        // length check above would have shown it.
        EXPECT_NEAR(curve.Travel(reached, c.distance, SplineDirection::Backward), c.from, 1e-6);
    }
}

// Compares EvaluatePosition, which reads cached samples, with Evaluate, which follows the exact
// curve, across bends in a plane, bends in space and straight segments.
TEST(SplineCurveTest, CachedSamplesFollowTheExactCurve) {
    const std::vector<glm::vec3> climb = {{0, 0, 0}, {0, 1, 1}, {1, 3, 2}, {3, 3, 2}, {3, 0, 5}};
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        SplineInterpolation mode;
        int sampleRate;
    } cases[] = {
        {"turn", TURN, SplineInterpolation::BSpline, SplineCurve::DEFAULT_SAMPLE_RATE},
        {"turn, linear", TURN, SplineInterpolation::Linear, SplineCurve::DEFAULT_SAMPLE_RATE},
        {"climb", climb, SplineInterpolation::BSpline, SplineCurve::DEFAULT_SAMPLE_RATE},
        {"climb, coarse samples", climb, SplineInterpolation::BSpline, 4},
    };
    for (const auto& c : cases) {
        SplineCurve curve = MakeCurve(c.points, c.mode);
        // Changes the rate after the points are set, so the samples must be made for the new rate.
        curve.SetSampleRate(c.sampleRate);
        // Steps of 0.0123 give percents such as 0.0123 and 0.0246 rather than round fractions,
        // where samples could coincide with the curve by construction.
        for (double p = 0.0; p <= 1.0; p += 0.0123) {
            // The same tolerance holds for the coarse rate of 4, so lowering the rate must not
            // cost visible accuracy.
            ExpectVecNear(curve.EvaluatePosition(p), curve.Evaluate(p).position, 1e-3f,
                          std::string(c.name) + " at " + std::to_string(p));
        }
    }
}

// Covers points on both sides of the bend, off the plane, on the curve, beyond each end, and one
// whose nearest part lies outside the range searched.
TEST(SplineCurveTest, ProjectFindsTheNearestPointOnATurn) {
    const struct {
        const char* name;
        glm::vec3 point;
        double from;
        double to;
        SplineInterpolation mode;
    } cases[] = {
        {"beside the first leg", {2.3f, 0, 1.6f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"inside the corner", {1.8f, 0, 2.8f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"outside the corner", {2.4f, 0, 3.4f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"above the second leg", {0.6f, 0.7f, 3.2f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"on the curve", {2.0f, 0, 1.9f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"before the start", {2.0f, 0, -1.0f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"past the end", {-1.0f, 0, 3.0f}, 0.0, 1.0, SplineInterpolation::BSpline},
        {"outside a given range", {2.1f, 0, 1.2f}, 0.5, 0.9, SplineInterpolation::BSpline},
        {"linear corner", {2.3f, 0, 3.3f}, 0.0, 1.0, SplineInterpolation::Linear},
    };
    for (const auto& c : cases) {
        const SplineCurve curve = MakeCurve(TURN, c.mode);
        const double percent = curve.Project(c.point, c.from, c.to);
        // A search within a range must answer within it, even when the curve comes closer
        // elsewhere, as it does for the point beside the first leg with the range 0.5 to 0.9.
        EXPECT_GE(percent, c.from) << c.name;
        EXPECT_LE(percent, c.to) << c.name;
        // Positions are compared instead of percents, because near the minimum a small shift in
        // percent hardly changes the distance.
        ExpectVecNear(curve.Evaluate(percent).position, ReferenceNearest(curve, c.point, c.from, c.to),
                      1e-4f, c.name);
    }
    const SplineCurve curve = MakeCurve(TURN);
    // Points beyond an end project to exactly 0 or 1, without a remainder from the refinement.
    EXPECT_EQ(curve.Project({2.0f, 0, -1.0f}), 0.0);
    EXPECT_EQ(curve.Project({-1.0f, 0, 3.0f}), 1.0);
}

// Local +Z must follow the curve and local +Y must stay upright, without roll, on flat, climbing
// and reversed paths.
TEST(SplineCurveTest, RotationLooksAlongIncreasingPercentWithUpKept) {
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
    } cases[] = {
        {"turn", TURN},
        {"climb", {{0, 0, 0}, {0, 1, 1}, {1, 3, 2}, {3, 3, 2}}},
        {"reversed turn", {TURN.rbegin(), TURN.rend()}},
    };
    for (const auto& c : cases) {
        const SplineCurve curve = MakeCurve(c.points);
        for (double p : {0.0, 0.2, 0.45, 0.5, 0.7, 1.0}) {
            const engine::SplineSample sample = curve.Evaluate(p);
            // A clamped curve leaves along its first leg and arrives along its last one.
            const std::size_t n = c.points.size();
            // Inside the curve a central difference over 2e-3 gives the heading. At either end one
            // of its two percents would clamp and make it one-sided, so the end legs are used
            // there.
            const glm::vec3 ahead = glm::normalize(
                p == 0.0   ? c.points[1] - c.points[0]
                : p == 1.0 ? c.points[n - 1] - c.points[n - 2]
                           : curve.Evaluate(p + 1e-3).position - curve.Evaluate(p - 1e-3).position);
            const glm::vec3 forward = sample.rotation * glm::vec3(0, 0, 1);
            const glm::vec3 up = sample.rotation * glm::vec3(0, 1, 0);
            const std::string name = std::string(c.name) + " at " + std::to_string(p);
            ExpectVecNear(forward, ahead, 1e-3f, name);
            EXPECT_GT(up.y, 0.0f) << name;
            // The cross product is the horizontal axis beside the curve. An up vector
            // perpendicular to it lies in the vertical plane through the heading, which means no
            // roll.
            EXPECT_NEAR(glm::dot(up, glm::cross(forward, glm::vec3(0, 1, 0))), 0.0f, 1e-4f) << name;
        }
    }
    // Along +X the curve is yawed a quarter turn about +Y.
    const glm::quat yaw = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared; near 1 means equal. A quarter turn about +Y carries +Z onto +X.
    EXPECT_GT(std::abs(glm::dot(MakeCurve({{0, 0, 0}, {5, 0, 0}}).Evaluate(0.5).rotation, yaw)), 0.9999f);
}

TEST(SplineCurveTest, OwnerMatrixCarriesTheCurve) {
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0));
    // Read from right to left: scale by 2, turn a quarter about +Y, then shift. The scale is
    // uniform, so it changes lengths but no angles.
    const glm::mat4 owner = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, -3)) * turn,
                                       glm::vec3(2.0f));
    SplineCurve curve = MakeCurve(TURN);
    const double before = curve.CalculateLength();
    std::vector<engine::SplineSample> samples;
    for (double p = 0.0; p <= 1.0; p += 0.125) {
        // Taken while the owner is still at its default, as the reference for the moved curve.
        samples.push_back(curve.Evaluate(p));
    }

    // The points are stored in local space, so a new matrix carries the whole curve along instead
    // of leaving it where it was.
    curve.SetOwnerMatrix(owner);
    for (const engine::SplineSample& sample : samples) {
        const std::string name = "at " + std::to_string(sample.percent);
        const engine::SplineSample moved = curve.Evaluate(sample.percent);
        ExpectVecNear(moved.position, glm::vec3(owner * glm::vec4(sample.position, 1.0f)), 1e-4f, name);
        ExpectVecNear(curve.EvaluatePosition(sample.percent), glm::vec3(owner * glm::vec4(sample.position, 1.0f)),
                      1e-4f, name);
        // Only the turn may reach the rotation; a scale that leaked in would pull the dot product
        // away from 1.
        EXPECT_GT(std::abs(glm::dot(moved.rotation, glm::quat_cast(turn) * sample.rotation)), 0.9999f) << name;
    }
    // Arc length is measured in world space, so the scale of 2 doubles it.
    EXPECT_NEAR(curve.CalculateLength(), 2.0 * before, 1e-4);
    for (std::size_t i = 0; i < TURN.size(); ++i) {
        ExpectVecNear(curve.GetPoint(i, SplineSpace::Local), TURN[i], 1e-6f, "local point");
        ExpectVecNear(curve.GetPoint(i), glm::vec3(owner * glm::vec4(TURN[i], 1.0f)), 1e-5f, "world point");
    }

    // World-space points written under a moved owner read back unchanged in world space.
    curve.SetPoints(TURN);
    const std::vector<glm::vec3> world = curve.GetPoints();
    const std::vector<glm::vec3> local = curve.GetPoints(SplineSpace::Local);
    for (std::size_t i = 0; i < TURN.size(); ++i) {
        ExpectVecNear(world[i], TURN[i], 1e-5f, "world round trip");
        // Carrying the stored point through the owner by hand must give the world point back,
        // which shows that the inverse was applied once, on writing.
        ExpectVecNear(glm::vec3(owner * glm::vec4(local[i], 1.0f)), TURN[i], 1e-5f, "stored locally");
    }
    ExpectVecNear(curve.Evaluate(1.0).position, TURN.back(), 1e-5f, "end after rewrite");

    // An owner set again, after another one or to the same matrix, still takes world writes in.
    curve.SetOwnerMatrix(glm::mat4(1.0f));
    curve.SetPoint(1, {7, 0, 7});
    // Under the identity, local and world space are the same, so any trace of the earlier owner in
    // the conversion would show here.
    ExpectVecNear(curve.GetPoint(1, SplineSpace::Local), {7, 0, 7}, 1e-6f, "written under another owner");
    curve.SetOwnerMatrix(owner);
    // Setting an equal matrix again may be treated as no change, but the conversion used by the
    // write below must still belong to this owner.
    curve.SetOwnerMatrix(owner);
    curve.SetPoint(2, {8, 0, 8});
    ExpectVecNear(glm::vec3(owner * glm::vec4(curve.GetPoint(2, SplineSpace::Local), 1.0f)), {8, 0, 8}, 1e-5f,
                  "written under an owner set twice");
}

// Applies each kind of edit to two curves whose caches are full and compares them with a curve
// built from the edited state. One rebuilds at once, the other only when it is read.
TEST(SplineCurveTest, EveryEditReachesTheNextRead) {
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 4));
    const struct {
        const char* name;
        std::function<void(SplineCurve&)> edit;
    } cases[] = {
        {"SetPoint", [](SplineCurve& c) { c.SetPoint(3, {3, 0, 3}); }},
        {"SetPoint local", [](SplineCurve& c) { c.SetPoint(0, {2, 1, 0}, SplineSpace::Local); }},
        {"AddPoint", [](SplineCurve& c) { c.AddPoint({-1, 0, 4}); }},
        {"SetPoints", [](SplineCurve& c) { c.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 9}}); }},
        {"SetInterpolation", [](SplineCurve& c) { c.SetInterpolation(SplineInterpolation::Linear); }},
        {"SetOwnerMatrix", [&](SplineCurve& c) { c.SetOwnerMatrix(moved); }},
        {"SetSampleRate", [](SplineCurve& c) { c.SetSampleRate(2); }},
    };
    for (const auto& c : cases) {
        SplineCurve lazy = MakeCurve(TURN);
        SplineCurve immediate = MakeCurve(TURN);
        // Filling the caches before the edit is the point of the test: on an unbuilt curve, an
        // edit that forgot to invalidate them would go unnoticed.
        lazy.Rebuild(true);
        immediate.Rebuild(true);
        c.edit(lazy);
        c.edit(immediate);
        // Only this curve is rebuilt by hand; lazy has to notice the edit by itself on the next
        // read.
        immediate.Rebuild(true);

        // Copies the settings from the edited curve, so it always has the state under test but
        // none of its history.
        SplineCurve fresh;
        fresh.SetSampleRate(lazy.SampleRate());
        fresh.SetInterpolation(lazy.Interpolation());
        fresh.SetOwnerMatrix(lazy.OwnerMatrix());
        // Passed in local space to avoid a round trip through the owner matrix, whose rounding
        // would break the exact comparisons below.
        fresh.SetPoints(lazy.GetPoints(SplineSpace::Local), SplineSpace::Local);
        for (const SplineCurve* curve : {&lazy, &immediate}) {
            // Exact equality is fair because all three curves compute from the same numbers; any
            // difference means something stale was read.
            EXPECT_EQ(curve->CalculateLength(), fresh.CalculateLength()) << c.name;
            for (double p : {0.3, 0.6, 0.9}) {
                EXPECT_EQ(curve->EvaluatePosition(p), fresh.EvaluatePosition(p)) << c.name;
                EXPECT_EQ(curve->Evaluate(p).position, fresh.Evaluate(p).position) << c.name;
            }
        }
    }
}

// A long move: up a column of 30 cells, a hairpin, and back down beside it, so that the nearest
// part of the curve to a point can be far from it along the curve.
std::vector<glm::vec3> Hairpin() {
    // Gives 30 + 1 + 30 = 61 points: up x = 0 from z = 0 to 29, round (0.5, 0, 30), and down x = 1
    // back to z = 0. Start and end are one unit apart although the curve is almost 60 long.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 30; ++i) points.emplace_back(0.0f, 0.0f, static_cast<float>(i));
    points.emplace_back(0.5f, 0.0f, 30.0f);
    for (int i = 29; i >= 0; --i) points.emplace_back(1.0f, 0.0f, static_cast<float>(i));
    return points;
}

TEST(SplineCurveTest, ReadsInAnyOrderGiveTheValuesOfAFullBuild) {
    // The samples and lengths are made only as far as reads reach: whichever read comes first,
    // every value must be the one a curve measured to its end gives.
    const std::vector<glm::vec3> points = Hairpin();
    SplineCurve full = MakeCurve(points);
    // Measures the reference curve from start to end before anything else reads it.
    full.CalculateLength();
    const float body[] = {1.5f, 3.25f};
    std::array<double, 2> measuredToTheStart{};
    // The percents are not looked at; the call is there to have lengths measured from the other
    // end as well, so that full has both measurements before the comparisons.
    full.Travel(0.0, body, SplineDirection::Forward, measuredToTheStart, engine::SplineEnd::End);
    // Lies just beside the way back at z = 2.3, close to the end of the curve, while the start of
    // the curve is little more than a unit away from it.
    const glm::vec3 nearEnd(1.1f, 0.0f, 2.3f);
    const struct {
        const char* name;
        // Every read is reduced to one double, so results of different kinds can share a table and
        // be compared exactly.
        std::function<double(const SplineCurve&)> read;
    } reads[] = {
        {"project near the end", [&](const SplineCurve& c) { return c.Project(nearEnd); }},
        {"project within a range", [&](const SplineCurve& c) { return c.Project(nearEnd, 0.2, 0.7); }},
        {"travel back from the end", [](const SplineCurve& c) { return c.Travel(1.0, 3.5, SplineDirection::Backward); }},
        {"travel past the end", [](const SplineCurve& c) { return c.Travel(0.1, 500.0); }},
        {"travel forward", [](const SplineCurve& c) { return c.Travel(0.02, 7.25); }},
        {"length of the middle", [](const SplineCurve& c) { return c.CalculateLength(0.4, 0.6); }},
        {"sampled position", [](const SplineCurve& c) { return static_cast<double>(c.EvaluatePosition(0.97).z); }},
        {"exact point near the end", [](const SplineCurve& c) { return static_cast<double>(c.Evaluate(0.93).position.x); }},
        {"body back from near the end, measured from there", [&](const SplineCurve& c) {
             // The travel fills one percent per body distance. Index 1 belongs to 3.25, the
             // farther one.
             std::array<double, 2> percents{};
             c.Travel(0.97, body, SplineDirection::Backward, percents, engine::SplineEnd::End);
             return percents[1];
         }},
        {"body forward from the middle, measured from the end", [&](const SplineCurve& c) {
             std::array<double, 2> percents{};
             c.Travel(0.5, body, SplineDirection::Forward, percents, engine::SplineEnd::End);
             return percents[0];
         }},
    };
    for (const auto& first : reads) {
        // A new curve for each first read, so that each of the ten gets to be the one that meets
        // an empty cache.
        SplineCurve lazy = MakeCurve(points);
        lazy.Rebuild(true);
        EXPECT_EQ(first.read(lazy), first.read(full)) << first.name;
        // The same curve then goes through the whole table, so every read also meets the partial
        // state left by the ones before it, in ten different orders of arrival.
        for (const auto& then : reads) EXPECT_EQ(then.read(lazy), then.read(full)) << first.name << ", then " << then.name;
    }

    // A body's blocks travelled to at once get what travelling to each gives, zero and bad
    // distances included.
    const float distances[] = {0.0f, 1.5f, 3.25f, std::numeric_limits<float>::quiet_NaN(), 500.0f};
    for (const double from : {0.0, 0.5, 0.96, 1.0}) {
        for (const SplineDirection direction : {SplineDirection::Forward, SplineDirection::Backward}) {
            SplineCurve lazy = MakeCurve(points);
            std::array<double, std::size(distances)> percents{};
            // One call for all distances. The array has a slot for each, in the same order as the
            // distances.
            lazy.Travel(from, distances, direction, percents);
            for (std::size_t i = 0; i < std::size(distances); ++i) {
                // NaN never equals NaN, so this line also requires a real percent for the NaN
                // distance, the same one that the single travel gives.
                EXPECT_EQ(percents[i], full.Travel(from, distances[i], direction)) << from << " by " << distances[i];
            }
        }
    }

    // The nearest point lies on the way back, far along the curve from where the search starts.
    const SplineCurve curve = MakeCurve(points);
    // The second and third points lie between the columns, one nearer to x = 0 and one nearer to x
    // = 1. A difference of 0.1 decides between two places far apart along the curve, so a search
    // that settles for the first good spot fails.
    for (const glm::vec3& point : {nearEnd, glm::vec3(0.45f, 0.3f, 12.0f), glm::vec3(0.55f, 0.0f, 12.0f),
                                   glm::vec3(-3.0f, 0.0f, 29.5f), glm::vec3(0.5f, 0.0f, 31.0f)}) {
        ExpectVecNear(curve.Evaluate(curve.Project(point)).position, ReferenceNearest(curve, point, 0.0, 1.0),
                      1e-4f, Str(point));
    }
}

// Travels the same distances with lengths summed from the start and from the end. The two sums
// round differently, which is why the percents may differ slightly inside the curve.
TEST(SplineCurveTest, LengthsMeasuredFromTheEndAgreeWithThoseFromTheStart) {
    // Runs from standing still to distances past any of these curves; infinity must clamp like any
    // other overshoot.
    const float distances[] = {0.0f, 0.4f, 2.5f, 17.0f, 500.0f, std::numeric_limits<float>::infinity()};
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        SplineInterpolation mode;
    } cases[] = {
        {"hairpin", Hairpin(), SplineInterpolation::BSpline},
        {"turn", TURN, SplineInterpolation::BSpline},
        {"straight segments", TURN, SplineInterpolation::Linear},
        {"two points", {{0, 0, 0}, {0, 0, 3}}, SplineInterpolation::BSpline},
        {"coincident points", {{4, 0, 4}, {4, 0, 4}, {4, 0, 4}}, SplineInterpolation::BSpline},
        {"one point", {{4, 0, 4}}, SplineInterpolation::BSpline},
    };
    for (const auto& c : cases) {
        for (const double from : {0.0, 0.3, 0.75, 0.98, 1.0}) {
            for (const SplineDirection direction : {SplineDirection::Forward, SplineDirection::Backward}) {
                // Fresh curves: each read measures only as far as it needs.
                std::array<double, std::size(distances)> fromStart{}, fromEnd{};
                // The curve is a temporary that lives until the end of the statement, which is
                // long enough for the percents to be written into the array.
                MakeCurve(c.points, c.mode).Travel(from, distances, direction, fromStart);
                MakeCurve(c.points, c.mode).Travel(from, distances, direction, fromEnd, engine::SplineEnd::End);
                for (std::size_t i = 0; i < std::size(distances); ++i) {
                    const std::string what = std::string(c.name) + " from " + std::to_string(from) + " by " +
                                             std::to_string(distances[i]);
                    EXPECT_NEAR(fromEnd[i], fromStart[i], 1e-12) << what;
                    // The ends are reached exactly.
                    if (fromStart[i] == 0.0 || fromStart[i] == 1.0) {
                        // The small tolerance above does not apply at 0 and 1: a body that has
                        // reached an end must be exactly there in both measurements.
                        EXPECT_EQ(fromEnd[i], fromStart[i]) << what;
                    }
                }
            }
        }
    }
}

// With no length to divide by, a curve could easily produce NaN. Empty, single-point and
// coincident curves must still give a fixed position, a finite rotation and percents within [0,
// 1].
TEST(SplineCurveTest, DegenerateCurvesStayFinite) {
    const glm::mat4 owner = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        glm::vec3 position;
    } cases[] = {
        {"no points: the owner's origin", {}, {1, 2, 3}},
        {"one point", {{4, 0, 4}}, {4, 0, 4}},
        {"coincident points", {{4, 0, 4}, {4, 0, 4}, {4, 0, 4}, {4, 0, 4}}, {4, 0, 4}},
    };
    for (const auto& c : cases) {
        SplineCurve curve;
        // The owner is a pure shift to (1, 2, 3), which is also where a curve without points must
        // sit.
        curve.SetOwnerMatrix(owner);
        curve.SetPoints(c.points);
        // NaN slips through a clamp written with < and >, so it is passed in as a percent here,
        // and also as the start of a travel below.
        for (double p : {0.0, 0.5, 1.0, std::numeric_limits<double>::quiet_NaN()}) {
            const engine::SplineSample sample = curve.Evaluate(p);
            ExpectVecNear(sample.position, c.position, 1e-6f, c.name);
            ExpectVecNear(curve.EvaluatePosition(p), c.position, 1e-6f, c.name);
            // The dot product of the quaternion with itself is finite only if all four components
            // are, so one check covers them all.
            EXPECT_TRUE(std::isfinite(glm::dot(sample.rotation, sample.rotation))) << c.name;
            const double reached = curve.Travel(p, 1.0);
            // Written as two positive comparisons, so a NaN result makes the condition false and
            // fails the test.
            EXPECT_TRUE(reached >= 0.0 && reached <= 1.0) << c.name;
        }
        EXPECT_EQ(curve.CalculateLength(), 0.0) << c.name;
        const double projected = curve.Project({9, 9, 9});
        EXPECT_TRUE(projected >= 0.0 && projected <= 1.0) << c.name;
        // The size is the first index past the last point; for the empty curve that is 0. Reading
        // and writing there both throw instead of adding a point.
        EXPECT_THROW(curve.GetPoint(c.points.size()), std::out_of_range) << c.name;
        EXPECT_THROW(curve.SetPoint(c.points.size(), {0, 0, 0}), std::out_of_range) << c.name;
    }

    // A doubled control point stalls the derivative but not the heading.
    const SplineCurve doubled = MakeCurve({{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 4}});
    // The derivative at the start is proportional to the second point minus the first, here zero.
    // The heading must then come from further along the curve, which runs towards +Z.
    ExpectVecNear(doubled.Evaluate(0.0).rotation * glm::vec3(0, 0, 1), {0, 0, 1}, 1e-4f, "doubled start");
}

}  // namespace
