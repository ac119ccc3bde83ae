// Spline component: keeps the curve's owner matrix in step with the transform.
#include "engine/spline/Spline.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

void Spline::ResampleTransform() { splineCurve.SetOwnerMatrix(transform().localToWorldMatrix()); }

}  // namespace engine
