// ShadowFit: orthographic light projection around the casters' bounds.
#include "engine/render/ShadowFit.hpp"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

namespace engine {

glm::mat4 FitDirectionalShadow(const glm::vec3& lightDirection, const Bounds& casters,
                               float receiverDepth) {
  const glm::vec3 dir = glm::length(lightDirection) > 0 ? glm::normalize(lightDirection)
                                                         : glm::vec3(0, -1, 0);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float radius = std::max(glm::length(casters.extents), 0.01f);
  const glm::mat4 view = glm::lookAt(casters.center - dir * radius * 2.0f, casters.center, up);

  glm::vec3 lo(1e30f), hi(-1e30f);
  const glm::vec3 mn = casters.min(), mx = casters.max();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
    const glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float margin = radius * 0.02f + 0.01f;
  // The light looks down -Z: the nearest caster has the largest z.
  const float nearPlane = -hi.z - margin;
  const float farPlane = -lo.z + std::max(receiverDepth, margin);
  return glm::ortho(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin, nearPlane,
                    farPlane) *
         view;
}

void SteadyShadowFit::Update(const glm::vec3& lightDirection, const Bounds& casters, bool atRest) {
  const glm::vec3 low = casters.min(), high = casters.max();
  if (fits && lightDirection == direction) {
    const glm::vec3 fittedLow = fitted.min(), fittedHigh = fitted.max();
    if (fittedLow == low && fittedHigh == high) return;
    // Wider than the casters by at most twice the slack on any side: still worth keeping.
    const glm::vec3 slack(glm::length(casters.extents) * 0.1f);
    const bool inside = glm::all(glm::lessThanEqual(fittedLow, low)) && glm::all(glm::lessThanEqual(high, fittedHigh));
    const bool snug = glm::all(glm::lessThanEqual(low - fittedLow, slack)) &&
                      glm::all(glm::lessThanEqual(fittedHigh - high, slack));
    if (!atRest && inside && snug) return;
  }
  // The first fit, and one for a new light, is tight.
  const bool tight = atRest || !fits || lightDirection != direction;
  const glm::vec3 pad(glm::length(casters.extents) * 0.05f);
  fitted = tight ? casters : Bounds::FromMinMax(low - pad, high + pad);
  matrix = FitDirectionalShadow(lightDirection, fitted);
  direction = lightDirection;
  fits = true;
}

}  // namespace engine
