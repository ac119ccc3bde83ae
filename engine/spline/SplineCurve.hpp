// SplineCurve: a curve through control points, with cached world-space samples and an
// arc-length table for projection, evaluation and travel by world distance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/spline/SplineSample.hpp"

namespace engine {

// Control points are stored in the owner's local space; the owner matrix carries them to world
// space, so a curve follows its owner once SetOwnerMatrix is given the owner's new matrix.
//
// Percent is the curve parameter normalised to [0, 1] (uniform over the knot spans), not a
// fraction of the length: Travel and CalculateLength convert between percent and world distance.
//
// Samples are rebuilt lazily by the first read after a change, or at once by Rebuild(true);
// either way the span polynomials and samples are then made only where reads reach, and the
// lengths only as far along the curve as reads reach.
// Once built, Project, Evaluate, EvaluatePosition, Travel and CalculateLength do not allocate.
// Reads are const but may rebuild the cache: one thread only.
class SplineCurve {
public:
    // Samples per knot span: the resolution of the polyline behind projection's first pass,
    // EvaluatePosition and the arc-length table.
    static constexpr int DEFAULT_SAMPLE_RATE = 10;
    // Refinement rounds of Project on the exact curve after its search of the samples: each
    // round narrows the bracket by a factor of 4; with one round or more, a Newton polish ends it.
    static constexpr int DEFAULT_PROJECT_SUBDIVISIONS = 4;

    void SetPoints(std::span<const glm::vec3> points, SplineSpace space = SplineSpace::World);
    std::vector<glm::vec3> GetPoints(SplineSpace space = SplineSpace::World) const;
    // The points into `out`, reusing its storage.
    void GetPoints(std::vector<glm::vec3>& out, SplineSpace space = SplineSpace::World) const;
    // Throws std::out_of_range for an index at or past PointCount().
    glm::vec3 GetPoint(std::size_t index, SplineSpace space = SplineSpace::World) const;
    void SetPoint(std::size_t index, const glm::vec3& position, SplineSpace space = SplineSpace::World);
    void AddPoint(const glm::vec3& position, SplineSpace space = SplineSpace::World);
    std::size_t PointCount() const { return points.size(); }
    // Grows with every change of the points, the owner matrix or the settings: equal values
    // mean an unchanged curve.
    std::uint64_t Version() const { return version; }

    // The owner's local-to-world matrix. It must be invertible for world-space writes.
    void SetOwnerMatrix(const glm::mat4& matrix);
    const glm::mat4& OwnerMatrix() const { return localToWorld; }

    void SetInterpolation(SplineInterpolation mode);
    SplineInterpolation Interpolation() const { return interpolation; }

    // Values below 1 count as 1.
    void SetSampleRate(int samplesPerSpan);
    // Sizes the storage for curves of up to `pointCount` points at the current sample rate,
    // so setting and rebuilding such curves allocates nothing.
    void Reserve(std::size_t pointCount);
    int SampleRate() const { return sampleRate; }

    // immediate: rebuild the samples now; otherwise at the next read.
    void Rebuild(bool immediate = false);

    // Percent of the point of the curve nearest to `point` within [from, to].
    double Project(const glm::vec3& point, double from = 0.0, double to = 1.0,
                   int subdivisions = DEFAULT_PROJECT_SUBDIVISIONS) const;
    // The exact curve at `percent` (clamped to [0, 1]).
    SplineSample Evaluate(double percent) const;
    // The exact curve's position at `percent` (clamped), and into `velocity` its derivative by
    // percent (zero where control points coincide): for callers that build frames themselves.
    glm::vec3 EvaluateExact(double percent, glm::vec3& velocity) const;
    // Interpolated between the cached samples: cheaper than Evaluate, within the sampling error.
    glm::vec3 EvaluatePosition(double percent) const;
    // Percent reached after `distance` world units from `fromPercent`, clamped to [0, 1].
    double Travel(double fromPercent, double distance,
                  SplineDirection direction = SplineDirection::Forward) const;
    // Travel from one percent by each of `distances`, into `percents` (as many as distances),
    // with the starting length found once. Measured from the start, these are the values Travel
    // gives. Measured from the end, a read near the end measures the curve only from there, and
    // the percents agree with Travel's to rounding (about 1e-15 of the length), not bit for bit.
    void Travel(double fromPercent, std::span<const float> distances, SplineDirection direction,
                std::span<double> percents, SplineEnd measuredFrom = SplineEnd::Start) const;
    // World length between two percents, whichever order they come in.
    double CalculateLength(double from = 0.0, double to = 1.0) const;

private:
    void MarkChanged() {
        dirty = true;
        ++version;
    }
    void EnsureBuilt() const;
    void Build() const;
    // Makes the positions and velocities of samples [begin, end) valid.
    void EnsureSampled(std::size_t begin, std::size_t end) const;
    // Makes the lengths of the first `count` samples valid.
    void EnsureMeasured(std::size_t count) const;
    // Makes the lengths from the end valid from sample `first` on.
    void EnsureTailMeasured(std::size_t first) const;
    // Length of the sample step that ends at sample i (i >= 1), whose samples must be made.
    double StepLength(std::size_t i) const;
    using SpanPolynomial = std::array<glm::vec3, 4>;
    const SpanPolynomial& PolynomialOf(std::size_t span) const {
        if (!polynomialMade[span]) {
            MakePolynomial(span);
        }
        return spanPolynomials[span];
    }
    void MakePolynomial(std::size_t span) const;
    void MakeBounds() const;
    // Squared distance from `point` to the box around the span's control points.
    float HullDistance2(std::size_t span, const glm::vec3& point) const;
    glm::vec3 ToLocal(const glm::vec3& world) const;
    glm::vec3 ToWorld(const glm::vec3& local) const;
    // Exact curve point at `percent`; `velocity` and `acceleration`, if given, get the first and
    // second derivatives of position by percent.
    glm::vec3 CurvePoint(double percent, glm::vec3* velocity, glm::vec3* acceleration = nullptr) const;
    // Length along the curve within sample step i, as a function of the step's fraction t.
    struct LengthStep {
        double start;   // length at the step's first sample
        double length;  // length of the step
        double slope0;  // d(length)/dt at t = 0
        double slope1;  // d(length)/dt at t = 1
        double At(double t) const;
        double Rate(double t) const;
    };
    // Step i of `lengths`: sampleLengths, or tailLengths.
    LengthStep Step(const std::vector<double>& lengths, std::size_t i) const;
    // Measured from the end, the length at `percent` is minus the length from it to the end.
    double LengthAt(double percent, SplineEnd from = SplineEnd::Start) const;
    double PercentAtLength(double length) const;
    double PercentAtTailLength(double length) const;
    // Percent at `length` within the measured step i of `lengths`.
    double PercentInStep(const std::vector<double>& lengths, std::size_t i, double length) const;

    std::vector<glm::vec3> points;  // owner's local space
    glm::mat4 localToWorld{1.0f};
    glm::mat4 worldToLocal{1.0f};
    bool ownerMatrixSet = false;  // worldToLocal is glm::inverse(localToWorld)
    SplineInterpolation interpolation = SplineInterpolation::BSpline;
    int sampleRate = DEFAULT_SAMPLE_RATE;
    std::uint64_t version = 0;

    // Cache, rebuilt from the fields above whenever `dirty` is set.
    mutable bool dirty = true;
    mutable int degree = 0;
    mutable int spans = 0;
    mutable std::vector<glm::vec3> worldPoints;
    // Span i as c0 + x (c1 + x (c2 + x c3)), x in [0, 1] across the span.
    mutable std::vector<SpanPolynomial> spanPolynomials;
    mutable std::vector<unsigned char> polynomialMade;  // per span
    mutable std::vector<glm::vec3> samplePositions;  // at percent i / (count - 1); never empty
    mutable std::vector<double> sampleLengths;       // cumulative world length at each sample
    mutable std::vector<glm::vec3> sampleVelocities; // d(position)/d(percent) at each sample
    mutable std::vector<unsigned char> sampleMade;   // per sample: position and velocity made
    mutable std::size_t sampled = 0;   // the samples before this one are all made
    mutable std::size_t measured = 0;  // samples with their length made
    // Minus the world length from each sample to the last one, so that they grow like
    // sampleLengths; made for the samples from tailFirst on.
    mutable std::vector<double> tailLengths;
    mutable std::size_t tailFirst = 0;
    mutable std::vector<std::pair<glm::vec3, glm::vec3>> spanBounds;  // per span: low, high
    mutable bool bounded = false;      // spanBounds made
    mutable std::vector<float> hullDistances;  // per span: from the point Project last looked for
};

}  // namespace engine
