// SplineCurve: a clamped uniform B-spline turned into one polynomial per knot span, sampling,
// arc-length table, projection by a polyline search refined on the exact curve.
#include "engine/spline/SplineCurve.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

constexpr int MAX_DEGREE = 3;
// Candidates per refinement round of Project: the bracket shrinks to 2 of these steps.
constexpr int PROJECT_STEPS = 8;
// Squared length below which a tangent has no usable direction, in world units squared.
constexpr float MIN_TANGENT_LENGTH2 = 1e-12f;

// NaN counts as 0 so that no caller's bad percent can index outside the samples.
double ClampPercent(double percent) {
    if (!(percent >= 0.0)) {
        return 0.0;
    }
    return percent > 1.0 ? 1.0 : percent;
}

float Distance2(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Rotation taking local +Z to `direction` with local +Y kept towards world +Y.
glm::quat LookRotation(glm::vec3 direction) {
    const float length2 = glm::dot(direction, direction);
    if (length2 < MIN_TANGENT_LENGTH2) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    direction /= std::sqrt(length2);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = glm::cross(up, direction);
    if (glm::dot(right, right) < 1e-10f) {
        // Straight up or down: pitch about +X, so that local +X stays world +X.
        return glm::angleAxis(direction.y > 0.0f ? -glm::half_pi<float>() : glm::half_pi<float>(),
                              glm::vec3(1.0f, 0.0f, 0.0f));
    }
    return glm::quatLookAtLH(direction, up);
}

// de Boor's algorithm at both ends of `span` (x = 0 and x = 1) on the open uniform knot vector
// t(i) = clamp(i - degree, 0, spans), knots taken relative to the span's start. `d0` and `d1` get
// d(position)/du there. The knots are found once for both ends.
void DeBoorEnds(const std::vector<glm::vec3>& points, int degree, int spans, int span, glm::vec3& p0,
                glm::vec3& d0, glm::vec3& p1, glm::vec3& d1) {
    // knots[i] is t(span + 1 + i), for the 2 * degree knots the recursion reads.
    std::array<float, 2 * MAX_DEGREE> knots;
    for (int i = 0; i < 2 * degree; ++i) {
        knots[static_cast<std::size_t>(i)] = static_cast<float>(std::clamp(span + 1 + i - degree, 0, spans) - span);
    }
    const auto at = [&](float x, glm::vec3& derivative) {
        std::array<glm::vec3, MAX_DEGREE + 1> d;
        for (int j = 0; j <= degree; ++j) {
            d[static_cast<std::size_t>(j)] = points[static_cast<std::size_t>(span + j)];
        }
        for (int r = 1; r <= degree; ++r) {
            if (r == degree) {
                derivative = static_cast<float>(degree) * (d[static_cast<std::size_t>(degree)] - d[static_cast<std::size_t>(degree - 1)]);
            }
            for (int j = degree; j >= r; --j) {
                const float lo = knots[static_cast<std::size_t>(j - 1)];
                const float hi = knots[static_cast<std::size_t>(j + degree - r)];
                d[static_cast<std::size_t>(j)] = glm::mix(d[static_cast<std::size_t>(j - 1)], d[static_cast<std::size_t>(j)], (x - lo) / (hi - lo));
            }
        }
        return d[static_cast<std::size_t>(degree)];
    };
    p0 = at(0.0f, d0);
    p1 = at(1.0f, d1);
}

using Polynomial = std::array<glm::vec3, 4>;

// The span `percent` falls in and the fraction `x` across it. The sampling loops inline this
// and the two evaluations below; CurvePoint uses the same code, so both give the same values.
[[gnu::always_inline]] inline std::size_t SpanAt(int spans, double percent, float& x) {
    const double u = percent * spans;
    const int span = std::min(static_cast<int>(u), spans - 1);
    x = static_cast<float>(u - span);
    return static_cast<std::size_t>(span);
}

[[gnu::always_inline]] inline glm::vec3 PositionOn(const Polynomial& c, float x) {
    return glm::vec3(c[0].x + x * (c[1].x + x * (c[2].x + x * c[3].x)),
                     c[0].y + x * (c[1].y + x * (c[2].y + x * c[3].y)),
                     c[0].z + x * (c[1].z + x * (c[2].z + x * c[3].z)));
}

// d(position)/d(percent), with `scale` the spans per percent.
[[gnu::always_inline]] inline glm::vec3 VelocityOn(const Polynomial& c, float x, float scale) {
    return glm::vec3((c[1].x + x * (2.0f * c[2].x + x * (3.0f * c[3].x))) * scale,
                     (c[1].y + x * (2.0f * c[2].y + x * (3.0f * c[3].y))) * scale,
                     (c[1].z + x * (2.0f * c[2].z + x * (3.0f * c[3].z))) * scale);
}

[[gnu::always_inline]] inline float Distance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void SplineCurve::SetPoints(std::span<const glm::vec3> newPoints, SplineSpace space) {
    points.assign(newPoints.begin(), newPoints.end());
    if (space == SplineSpace::World) {
        for (glm::vec3& point : points) {
            point = ToLocal(point);
        }
    }
    MarkChanged();
}

std::vector<glm::vec3> SplineCurve::GetPoints(SplineSpace space) const {
    std::vector<glm::vec3> result;
    GetPoints(result, space);
    return result;
}

void SplineCurve::GetPoints(std::vector<glm::vec3>& out, SplineSpace space) const {
    out.assign(points.begin(), points.end());
    if (space == SplineSpace::World) {
        for (glm::vec3& point : out) {
            point = ToWorld(point);
        }
    }
}

glm::vec3 SplineCurve::GetPoint(std::size_t index, SplineSpace space) const {
    if (index >= points.size()) {
        throw std::out_of_range("SplineCurve::GetPoint: index " + std::to_string(index) +
                                " of " + std::to_string(points.size()) + " points");
    }
    return space == SplineSpace::World ? ToWorld(points[index]) : points[index];
}

void SplineCurve::SetPoint(std::size_t index, const glm::vec3& position, SplineSpace space) {
    if (index >= points.size()) {
        throw std::out_of_range("SplineCurve::SetPoint: index " + std::to_string(index) +
                                " of " + std::to_string(points.size()) + " points");
    }
    points[index] = space == SplineSpace::World ? ToLocal(position) : position;
    MarkChanged();
}

void SplineCurve::AddPoint(const glm::vec3& position, SplineSpace space) {
    points.push_back(space == SplineSpace::World ? ToLocal(position) : position);
    MarkChanged();
}

void SplineCurve::SetOwnerMatrix(const glm::mat4& matrix) {
    // An owner that did not move keeps its inverse: the same bits give the same inverse.
    if (!ownerMatrixSet || std::memcmp(&matrix, &localToWorld, sizeof matrix) != 0) {
        localToWorld = matrix;
        worldToLocal = glm::inverse(matrix);
        ownerMatrixSet = true;
    }
    MarkChanged();
}

void SplineCurve::SetInterpolation(SplineInterpolation mode) {
    if (mode != interpolation) {
        interpolation = mode;
        MarkChanged();
    }
}

void SplineCurve::SetSampleRate(int samplesPerSpan) {
    const int rate = std::max(1, samplesPerSpan);
    if (rate != sampleRate) {
        sampleRate = rate;
        MarkChanged();
    }
}

void SplineCurve::Rebuild(bool immediate) {
    MarkChanged();
    if (immediate) {
        Build();
    }
}

double SplineCurve::Project(const glm::vec3& point, double from, double to, int subdivisions) const {
    EnsureBuilt();
    from = ClampPercent(from);
    to = ClampPercent(to);
    if (from > to) {
        std::swap(from, to);
    }
    const std::size_t last = samplePositions.size() - 1;
    if (last == 0 || from == to) {
        return from;
    }
    if (!bounded) {
        MakeBounds();
    }

    // Nearest point of the sample polyline within [from, to].
    const double scaled0 = from * static_cast<double>(last);
    const double scaled1 = to * static_cast<double>(last);
    const std::size_t first = std::min(static_cast<std::size_t>(scaled0), last - 1);
    const std::size_t end = std::min(static_cast<std::size_t>(scaled1), last - 1);
    std::size_t bestIndex = first;
    float bestT = 0.0f;
    float bestDistance2 = std::numeric_limits<float>::max();
    // Steps are searched a span at a time, and a span whose control points all lie further away
    // than the best step so far is passed over: the curve stays inside their hull. The nearest
    // span's hull is searched first. The first step at the least distance wins, as in a search
    // from `first` to `end`.
    const std::size_t rate = static_cast<std::size_t>(sampleRate);
    const std::size_t firstSpan = first / rate;
    const std::size_t endSpan = end / rate;
    const auto searchSpan = [&](std::size_t span) {
        const std::size_t begin = std::max(first, span * rate);
        const std::size_t stop = std::min(end, span * rate + rate - 1);
        EnsureSampled(begin, stop + 2);
        for (std::size_t i = begin; i <= stop; ++i) {
            const glm::vec3& a = samplePositions[i];
            const glm::vec3 ab = samplePositions[i + 1] - a;
            const float length2 = glm::dot(ab, ab);
            float t = length2 > 0.0f ? glm::dot(point - a, ab) / length2 : 0.0f;
            // Only the two end steps can be cut by [from, to].
            t = std::clamp(t, i == first ? static_cast<float>(scaled0 - static_cast<double>(first)) : 0.0f,
                           i == end ? static_cast<float>(scaled1 - static_cast<double>(end)) : 1.0f);
            const float distance2 = Distance2(point, a + ab * t);
            if (distance2 < bestDistance2 || (distance2 == bestDistance2 && i < bestIndex)) {
                bestDistance2 = distance2;
                bestIndex = i;
                bestT = t;
            }
        }
    };
    std::size_t nearest = firstSpan;
    float nearestDistance2 = std::numeric_limits<float>::max();
    for (std::size_t span = firstSpan; span <= endSpan; ++span) {
        const float distance2 = HullDistance2(span, point);
        hullDistances[span] = distance2;
        if (distance2 < nearestDistance2) {
            nearestDistance2 = distance2;
            nearest = span;
        }
    }
    searchSpan(nearest);
    for (std::size_t span = firstSpan; span <= endSpan; ++span) {
        if (span != nearest && !(hullDistances[span] > bestDistance2)) {
            searchSpan(span);
        }
    }
    double best = std::clamp((static_cast<double>(bestIndex) + bestT) / static_cast<double>(last), from, to);

    // Refine on the exact curve inside one sample step either side of the polyline's answer.
    const double step = 1.0 / static_cast<double>(last);
    double lo = std::max(from, best - step);
    double hi = std::min(to, best + step);
    bestDistance2 = Distance2(point, CurvePoint(best, nullptr));
    for (int round = 0; round < subdivisions; ++round) {
        // After the first round, the bracket's ends were candidates of the round before.
        const double h = (hi - lo) / PROJECT_STEPS;
        for (int j = round == 0 ? 0 : 1; j <= (round == 0 ? PROJECT_STEPS : PROJECT_STEPS - 1); ++j) {
            const double candidate = lo + h * j;
            const float distance2 = Distance2(point, CurvePoint(candidate, nullptr));
            if (distance2 < bestDistance2) {
                bestDistance2 = distance2;
                best = candidate;
            }
        }
        lo = std::max(lo, best - h);
        hi = std::min(hi, best + h);
    }
    if (subdivisions > 0) {
        // Float distances are flat at the minimum and stop telling candidates apart at about
        // 1e-4 world units; Newton's method on the perpendicular condition (C - point) . C' = 0
        // resolves the foot to float precision. A step that lands further away is refused.
        const double near = std::max(from, best - step);
        const double far = std::min(to, best + step);
        for (int iteration = 0; iteration < 2; ++iteration) {
            glm::vec3 velocity, acceleration;
            const glm::vec3 offset = CurvePoint(best, &velocity, &acceleration) - point;
            const double slope = glm::dot(velocity, velocity) + glm::dot(offset, acceleration);
            if (!(slope > 0.0)) {
                break;
            }
            const double next = std::clamp(best - glm::dot(offset, velocity) / slope, near, far);
            const float distance2 = Distance2(point, CurvePoint(next, nullptr));
            if (distance2 > bestDistance2 * (1.0f + 1e-5f) + 1e-12f) {
                break;
            }
            best = next;
            bestDistance2 = std::min(bestDistance2, distance2);
        }
    }
    return best;
}

SplineSample SplineCurve::Evaluate(double percent) const {
    EnsureBuilt();
    SplineSample sample;
    sample.percent = ClampPercent(percent);
    glm::vec3 tangent(0.0f);
    sample.position = CurvePoint(sample.percent, &tangent);
    if (glm::dot(tangent, tangent) < MIN_TANGENT_LENGTH2 && samplePositions.size() > 1) {
        // Coincident control points stall the derivative: take the nearest sample chord that
        // has a length, looking forward first.
        EnsureSampled(0, samplePositions.size());
        const std::size_t last = samplePositions.size() - 1;
        const std::size_t at =
            std::min(static_cast<std::size_t>(sample.percent * static_cast<double>(last)), last - 1);
        for (std::size_t i = at; i < last && glm::dot(tangent, tangent) < MIN_TANGENT_LENGTH2; ++i) {
            tangent = samplePositions[i + 1] - samplePositions[i];
        }
        for (std::size_t i = at; i > 0 && glm::dot(tangent, tangent) < MIN_TANGENT_LENGTH2; --i) {
            tangent = samplePositions[i] - samplePositions[i - 1];
        }
    }
    sample.rotation = LookRotation(tangent);
    return sample;
}

glm::vec3 SplineCurve::EvaluateExact(double percent, glm::vec3& velocity) const {
    EnsureBuilt();
    return CurvePoint(ClampPercent(percent), &velocity);
}

glm::vec3 SplineCurve::EvaluatePosition(double percent) const {
    EnsureBuilt();
    const std::size_t last = samplePositions.size() - 1;
    if (last == 0) {
        return samplePositions[0];
    }
    const double scaled = ClampPercent(percent) * static_cast<double>(last);
    const std::size_t i = std::min(static_cast<std::size_t>(scaled), last - 1);
    const float t = static_cast<float>(scaled - static_cast<double>(i));
    EnsureSampled(i, i + 2);
    const glm::vec3& p0 = samplePositions[i];
    const glm::vec3& p1 = samplePositions[i + 1];
    if (degree < 2) {
        return glm::mix(p0, p1, t);
    }
    // Cubic Hermite through both samples with their velocities over one step.
    const float step = 1.0f / static_cast<float>(last);
    const float t2 = t * t, t3 = t2 * t;
    return p0 * (2.0f * t3 - 3.0f * t2 + 1.0f) + sampleVelocities[i] * (step * (t3 - 2.0f * t2 + t)) +
           p1 * (3.0f * t2 - 2.0f * t3) + sampleVelocities[i + 1] * (step * (t3 - t2));
}

double SplineCurve::Travel(double fromPercent, double distance, SplineDirection direction) const {
    EnsureBuilt();
    fromPercent = ClampPercent(fromPercent);
    if (distance == 0.0 || !std::isfinite(distance)) {
        return fromPercent;
    }
    const double signedDistance = direction == SplineDirection::Forward ? distance : -distance;
    return PercentAtLength(LengthAt(fromPercent) + signedDistance);
}

void SplineCurve::Travel(double fromPercent, std::span<const float> distances, SplineDirection direction,
                         std::span<double> percents, SplineEnd measuredFrom) const {
    EnsureBuilt();
    fromPercent = ClampPercent(fromPercent);
    bool started = false;
    double start = 0.0;
    const std::size_t count = std::min(distances.size(), percents.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double distance = distances[i];
        if (distance == 0.0 || !std::isfinite(distance)) {
            percents[i] = fromPercent;
            continue;
        }
        const bool fromEnd = measuredFrom == SplineEnd::End;
        if (!started) {
            start = LengthAt(fromPercent, measuredFrom);
            started = true;
        }
        const double length = start + (direction == SplineDirection::Forward ? distance : -distance);
        percents[i] = fromEnd ? PercentAtTailLength(length) : PercentAtLength(length);
    }
}

double SplineCurve::CalculateLength(double from, double to) const {
    EnsureBuilt();
    return std::abs(LengthAt(ClampPercent(to)) - LengthAt(ClampPercent(from)));
}

void SplineCurve::Reserve(std::size_t pointCount) {
    const std::size_t samples = pointCount * static_cast<std::size_t>(std::max(sampleRate, 1)) + 1;
    points.reserve(pointCount);
    worldPoints.reserve(pointCount);
    spanPolynomials.reserve(pointCount);
    polynomialMade.reserve(pointCount);
    spanBounds.reserve(pointCount);
    hullDistances.reserve(pointCount);
    samplePositions.reserve(samples);
    sampleLengths.reserve(samples);
    tailLengths.reserve(samples);
    sampleVelocities.reserve(samples);
    sampleMade.reserve(samples);
}

void SplineCurve::EnsureBuilt() const {
    if (dirty) {
        Build();
    }
}

void SplineCurve::Build() const {
    const int count = static_cast<int>(points.size());
    worldPoints.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        worldPoints[i] = ToWorld(points[i]);
    }
    if (count < 2) {
        degree = 0;
        spans = 0;
    } else {
        degree = interpolation == SplineInterpolation::BSpline ? std::min(MAX_DEGREE, count - 1) : 1;
        spans = count - degree;
    }

    // Polynomials, samples and bounds are made when a read first needs them.
    spanPolynomials.resize(static_cast<std::size_t>(spans));
    polynomialMade.assign(static_cast<std::size_t>(spans), 0);
    spanBounds.resize(static_cast<std::size_t>(spans));
    hullDistances.resize(static_cast<std::size_t>(spans));
    bounded = false;

    const std::size_t sampleCount =
        spans == 0 ? 1 : static_cast<std::size_t>(spans) * static_cast<std::size_t>(sampleRate) + 1;
    samplePositions.resize(sampleCount);
    sampleLengths.resize(sampleCount);
    sampleVelocities.resize(sampleCount);
    sampleMade.assign(sampleCount, 0);
    sampleLengths[0] = 0.0;
    measured = 1;
    tailLengths.resize(sampleCount);
    tailLengths[sampleCount - 1] = 0.0;
    tailFirst = sampleCount - 1;
    sampled = 0;
    if (spans == 0) {
        // A lone point, or the owner's origin for a curve without points.
        samplePositions[0] = count == 1 ? worldPoints[0] : ToWorld(glm::vec3(0.0f));
        sampleVelocities[0] = glm::vec3(0.0f);
        sampleMade[0] = 1;
        sampled = 1;
    }
    dirty = false;
}

void SplineCurve::MakePolynomial(std::size_t span) const {
    // Each span is one polynomial of degree <= 3: Hermite data at its two ends fix it.
    glm::vec3 p0, d0, p1, d1;
    DeBoorEnds(worldPoints, degree, spans, static_cast<int>(span), p0, d0, p1, d1);
    spanPolynomials[span] = {p0, d0, 3.0f * (p1 - p0) - 2.0f * d0 - d1, 2.0f * (p0 - p1) + d0 + d1};
    polynomialMade[span] = 1;
}

void SplineCurve::MakeBounds() const {
    // Each span's curve lies in the hull of its control points; their box, widened by far more
    // than the rounding of the samples, bounds the span's distance from a point.
    // Written out per coordinate: glm's component-wise min and max go through a function pointer.
    const auto largest = [](const glm::vec3& v) {
        const float x = v.x >= 0.0f ? v.x : -v.x, y = v.y >= 0.0f ? v.y : -v.y, z = v.z >= 0.0f ? v.z : -v.z;
        const float xy = x < y ? y : x;
        return xy < z ? z : xy;
    };
    for (int span = 0; span < spans; ++span) {
        glm::vec3 low = worldPoints[static_cast<std::size_t>(span)];
        glm::vec3 high = low;
        for (int j = 1; j <= degree; ++j) {
            const glm::vec3& p = worldPoints[static_cast<std::size_t>(span + j)];
            for (int c = 0; c < 3; ++c) {
                low[c] = p[c] < low[c] ? p[c] : low[c];
                high[c] = high[c] < p[c] ? p[c] : high[c];
            }
        }
        const float margin = 1e-4f * (1.0f + std::max(largest(low), largest(high)));
        spanBounds[static_cast<std::size_t>(span)] = {low - margin, high + margin};
    }
    bounded = true;
}

// Samples are made where reads need them, so a move that reads only one end of its curve pays
// only for that.
void SplineCurve::EnsureSampled(std::size_t begin, std::size_t end) const {
    end = std::min(end, samplePositions.size());
    if (end <= sampled) {
        return;
    }
    const double steps = static_cast<double>(samplePositions.size() - 1);
    const float scale = static_cast<float>(spans);
    float x = 0.0f;
    for (std::size_t i = std::max(begin, sampled); i < end; ++i) {
        if (sampleMade[i]) {
            continue;
        }
        const Polynomial& c = PolynomialOf(SpanAt(spans, static_cast<double>(i) / steps, x));
        samplePositions[i] = PositionOn(c, x);
        sampleVelocities[i] = VelocityOn(c, x, scale);
        sampleMade[i] = 1;
    }
    while (sampled < sampleMade.size() && sampleMade[sampled]) {
        ++sampled;
    }
}

void SplineCurve::EnsureMeasured(std::size_t count) const {
    count = std::min(count, sampleLengths.size());
    if (count <= measured) {
        return;
    }
    EnsureSampled(0, count);
    double length = sampleLengths[measured - 1];
    for (std::size_t i = measured; i < count; ++i) {
        length += StepLength(i);
        sampleLengths[i] = length;
    }
    measured = count;
}

void SplineCurve::EnsureTailMeasured(std::size_t first) const {
    if (first >= tailFirst) {
        return;
    }
    EnsureSampled(first, tailFirst + 1);
    double length = tailLengths[tailFirst];
    for (std::size_t i = tailFirst; i > first; --i) {
        length -= StepLength(i);
        tailLengths[i - 1] = length;
    }
    tailFirst = first;
}

// Each step's length from its chord and its two half chords (Richardson): the chord alone
// falls short by a relative (angle turned)^2 / 24, which tight corners make visible.
inline double SplineCurve::StepLength(std::size_t i) const {
    const double steps = static_cast<double>(sampleLengths.size() - 1);
    const glm::vec3& a = samplePositions[i - 1];
    const glm::vec3& b = samplePositions[i];
    float x = 0.0f;
    const Polynomial& c = PolynomialOf(SpanAt(spans, (static_cast<double>(i) - 0.5) / steps, x));
    const glm::vec3 middle = PositionOn(c, x);
    const double chord = Distance(a, b);
    const double halves = static_cast<double>(Distance(a, middle)) + Distance(middle, b);
    return (4.0 * halves - chord) / 3.0;
}

float SplineCurve::HullDistance2(std::size_t span, const glm::vec3& point) const {
    const auto& [low, high] = spanBounds[span];
    const glm::vec3 outside = glm::max(low - point, glm::vec3(0.0f)) + glm::max(point - high, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

glm::vec3 SplineCurve::ToLocal(const glm::vec3& world) const {
    return glm::vec3(worldToLocal * glm::vec4(world, 1.0f));
}

glm::vec3 SplineCurve::ToWorld(const glm::vec3& local) const {
    return glm::vec3(localToWorld * glm::vec4(local, 1.0f));
}

glm::vec3 SplineCurve::CurvePoint(double percent, glm::vec3* velocity, glm::vec3* acceleration) const {
    if (spans == 0) {
        if (velocity != nullptr) {
            *velocity = glm::vec3(0.0f);
        }
        if (acceleration != nullptr) {
            *acceleration = glm::vec3(0.0f);
        }
        return samplePositions[0];
    }
    float x = 0.0f;
    const Polynomial& c = PolynomialOf(SpanAt(spans, percent, x));
    const float scale = static_cast<float>(spans);  // d(x)/d(percent)
    if (velocity != nullptr) {
        *velocity = VelocityOn(c, x, scale);
    }
    if (acceleration != nullptr) {
        *acceleration = (2.0f * c[2] + x * (6.0f * c[3])) * (scale * scale);
    }
    return PositionOn(c, x);
}

// Within a sample step, length is a cubic Hermite curve of the step's fraction t, matching
// the lengths and speeds at both samples: exact to far below the sampling error of a chord.
// Slopes are held to [0, 3 * step length] so that length keeps growing with t.
SplineCurve::LengthStep SplineCurve::Step(const std::vector<double>& lengths, std::size_t i) const {
    const double length = lengths[i + 1] - lengths[i];
    if (degree < 2) {
        // Straight segments: length is linear in t, and the speed jumps at the control points.
        return {lengths[i], length, length, length};
    }
    const double step = 1.0 / static_cast<double>(lengths.size() - 1);
    const double speed0 = glm::length(sampleVelocities[i]);
    const double speed1 = glm::length(sampleVelocities[i + 1]);
    return {lengths[i], length, std::clamp(speed0 * step, 0.0, 3.0 * length),
            std::clamp(speed1 * step, 0.0, 3.0 * length)};
}

double SplineCurve::LengthStep::At(double t) const {
    const double t2 = t * t, t3 = t2 * t;
    return start + length * (3.0 * t2 - 2.0 * t3) + slope0 * (t3 - 2.0 * t2 + t) + slope1 * (t3 - t2);
}

double SplineCurve::LengthStep::Rate(double t) const {
    const double t2 = t * t;
    return length * (6.0 * t - 6.0 * t2) + slope0 * (3.0 * t2 - 4.0 * t + 1.0) + slope1 * (3.0 * t2 - 2.0 * t);
}

double SplineCurve::LengthAt(double percent, SplineEnd from) const {
    const std::size_t last = sampleLengths.size() - 1;
    if (last == 0) {
        return 0.0;
    }
    const double scaled = percent * static_cast<double>(last);
    const std::size_t i = std::min(static_cast<std::size_t>(scaled), last - 1);
    if (from == SplineEnd::Start) {
        EnsureMeasured(i + 2);
    } else {
        EnsureTailMeasured(i);
    }
    return Step(from == SplineEnd::Start ? sampleLengths : tailLengths, i).At(scaled - static_cast<double>(i));
}

double SplineCurve::PercentAtLength(double length) const {
    if (length <= 0.0) {
        return 0.0;
    }
    // Lengths grow along the samples: measure until one lies beyond `length`, or to the end.
    const std::size_t rate = static_cast<std::size_t>(sampleRate);
    while (measured < sampleLengths.size() && !(sampleLengths[measured - 1] > length)) {
        EnsureMeasured(measured + rate);
    }
    if (length >= sampleLengths[measured - 1]) {
        return 1.0;
    }
    // First sample beyond `length`; the one before it is at or below, so the step has a length.
    const auto end = sampleLengths.begin() + static_cast<std::ptrdiff_t>(measured);
    const auto above = std::upper_bound(sampleLengths.begin(), end, length);
    return PercentInStep(sampleLengths, static_cast<std::size_t>(above - sampleLengths.begin()) - 1, length);
}

double SplineCurve::PercentAtTailLength(double length) const {
    if (length >= 0.0) {
        return 1.0;
    }
    // Tail lengths grow towards the end: measure back until one lies at or below `length`, or
    // to the start.
    const std::size_t rate = static_cast<std::size_t>(sampleRate);
    while (tailFirst > 0 && !(tailLengths[tailFirst] <= length)) {
        EnsureTailMeasured(tailFirst > rate ? tailFirst - rate : 0);
    }
    if (length <= tailLengths[0] && tailFirst == 0) {
        return 0.0;
    }
    // The last sample at or below `length`; the one after it is beyond, so the step has a length.
    const auto begin = tailLengths.begin() + static_cast<std::ptrdiff_t>(tailFirst);
    const auto above = std::upper_bound(begin, tailLengths.end(), length);
    return PercentInStep(tailLengths, static_cast<std::size_t>(above - tailLengths.begin()) - 1, length);
}

double SplineCurve::PercentInStep(const std::vector<double>& lengths, std::size_t i, double length) const {
    const LengthStep step = Step(lengths, i);
    // Newton's method from the chord's answer; the Hermite length is monotonic on [0, 1].
    double t = (length - step.start) / step.length;
    for (int iteration = 0; iteration < 3; ++iteration) {
        const double rate = step.Rate(t);
        if (rate <= 0.0) {
            break;
        }
        t = std::clamp(t - (step.At(t) - length) / rate, 0.0, 1.0);
    }
    return (static_cast<double>(i) + t) / static_cast<double>(lengths.size() - 1);
}

}  // namespace engine
