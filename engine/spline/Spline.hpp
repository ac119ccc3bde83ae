// Spline: a curve component. Its control points live in the owner's local space, so the
// curve moves with the object; ResampleTransform() takes the transform's current pose.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/spline/SplineCurve.hpp"

namespace engine {

class Spline : public Component {
 public:
  void Awake() override { ResampleTransform(); }

  // Takes the owner's current local-to-world matrix (after it moved).
  void ResampleTransform();

  SplineCurve& curve() { return splineCurve; }
  const SplineCurve& curve() const { return splineCurve; }

  void SetPoints(std::span<const glm::vec3> points, SplineSpace space = SplineSpace::World) {
    splineCurve.SetPoints(points, space);
  }
  std::vector<glm::vec3> GetPoints(SplineSpace space = SplineSpace::World) const { return splineCurve.GetPoints(space); }
  // The points into `out`, reusing its storage.
  void GetPoints(std::vector<glm::vec3>& out, SplineSpace space = SplineSpace::World) const {
    splineCurve.GetPoints(out, space);
  }
  // Writes points back after the owner may have moved: takes the transform's pose, sets the
  // points (world space) and rebuilds the samples at once.
  void WriteBack(std::span<const glm::vec3> worldPoints) {
    ResampleTransform();
    splineCurve.SetPoints(worldPoints, SplineSpace::World);
    splineCurve.Rebuild(true);
  }
  glm::vec3 GetPoint(std::size_t index, SplineSpace space = SplineSpace::World) const {
    return splineCurve.GetPoint(index, space);
  }
  void SetPoint(std::size_t index, const glm::vec3& p, SplineSpace space = SplineSpace::World) {
    splineCurve.SetPoint(index, p, space);
  }
  std::size_t PointCount() const { return splineCurve.PointCount(); }
  void SetInterpolation(SplineInterpolation mode) { splineCurve.SetInterpolation(mode); }
  void Rebuild(bool immediate = false) { splineCurve.Rebuild(immediate); }

  double Project(const glm::vec3& point, double from = 0.0, double to = 1.0,
                 int subdivisions = SplineCurve::DEFAULT_PROJECT_SUBDIVISIONS) const {
    return splineCurve.Project(point, from, to, subdivisions);
  }
  SplineSample Evaluate(double percent) const { return splineCurve.Evaluate(percent); }
  glm::vec3 EvaluatePosition(double percent) const { return splineCurve.EvaluatePosition(percent); }
  double Travel(double from, double distance, SplineDirection direction = SplineDirection::Forward) const {
    return splineCurve.Travel(from, distance, direction);
  }
  double CalculateLength(double from = 0.0, double to = 1.0) const { return splineCurve.CalculateLength(from, to); }

 private:
  SplineCurve splineCurve;
};

}  // namespace engine
