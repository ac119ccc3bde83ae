// SplineFrames: evenly spaced frames (position and axes) along a curve, for bending meshes
// with it. Bind records the curve's rest shape, a straight line in the curve's local space,
// and where along it each frame sits; Evaluate places the frames on the curve's current shape.
#pragma once

#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/spline/SplineCurve.hpp"

namespace engine {

// The axes (right, up, forward) of a frame heading `ahead` (unit length), turned as the spline
// library turns its samples: forward along the curve, right level, up as near `up` as it can be.
glm::mat3 LevelFrame(const glm::vec3& ahead, const glm::vec3& up);

class SplineFrames {
 public:
  // A frame and the change to the next one: a point between frames i and i + 1 at fraction
  // f has position + f * dPosition, and so on for the axes.
  struct Segment {
    glm::vec3 position, dPosition;
    glm::vec3 right, dRight;
    glm::vec3 up, dUp;
    glm::vec3 forward, dForward;
  };

  // The curve's points now are its rest shape; they must lie on one line (first to last
  // point, the rest's forward axis). Frames are at most `spacing` local units apart (at
  // least 1e-3), evenly from the first point to the last.
  void Bind(const SplineCurve& curve, float spacing);
  bool bound() const { return !percents.empty(); }

  // Frames on the curve's current shape, carried into a space by `worldToSpace` (a rigid
  // transform). Allocation-free.
  void Evaluate(const SplineCurve& curve, const glm::mat4& worldToSpace);

  // The evaluated frame at `restPoint` (a point in the curve's local space at rest), placed
  // as its offsets across the rest line are: its position and axes (right, up, forward).
  void At(const glm::vec3& restPoint, glm::vec3& position, glm::mat3& axes) const;

  // The rest line, in the curve's local space: the first point, the unit axes and the spacing.
  const glm::vec3& restOrigin() const { return origin; }
  const glm::vec3& restForward() const { return forward; }
  const glm::vec3& restRight() const { return right; }
  const glm::vec3& restUp() const { return up; }
  float spacing() const { return step; }
  std::size_t frameCount() const { return percents.size(); }
  // frameCount() - 1 segments.
  const std::vector<Segment>& segments() const { return spans; }

 private:
  glm::vec3 origin{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float step = 0.1f;
  std::vector<double> percents;  // of each frame on the curve
  std::vector<glm::vec3> positions, rights, ups, forwards;
  std::vector<Segment> spans;
};

}  // namespace engine
