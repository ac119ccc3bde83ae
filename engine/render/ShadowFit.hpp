// ShadowFit: the light-space projection of a directional light's shadow map, fitted
// tightly around the shadow casters so the map's texels are spent on them.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Bounds.hpp"

namespace engine {

// Maps world space to the shadow map's clip space: every point of `casters` lands inside
// [-1, 1]³, and points up to `receiverDepth` world units beyond them along the light
// still fall before the far plane, so the ground under the casters receives their shadows.
glm::mat4 FitDirectionalShadow(const glm::vec3& lightDirection, const Bounds& casters,
                               float receiverDepth = 50.0f);

}  // namespace engine
