// ShadowFit: the light-space projection of a directional light's shadow map, fitted
// tightly around the shadow casters so the map's texels are spent on them, and a fit that
// holds while casters move inside it.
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

// A new fit changes every texel of the map, so every caster has to be drawn again. While
// casters move, this keeps the fit as long as they stay inside it, and fits a little wider
// (5 % of the box's half-diagonal on each side) when they leave it; once nothing moves the
// fit is the tight one again. The first fit, and the first for a new light, is tight.
class SteadyShadowFit {
 public:
  // `casters` is this frame's box of the casters; `atRest` asks for the tight fit: no caster
  // changed since the frame before (or redrawing them all is cheap).
  void Update(const glm::vec3& lightDirection, const Bounds& casters, bool atRest);
  const glm::mat4& Matrix() const { return matrix; }
  // The box the fit was made for.
  const Bounds& Fitted() const { return fitted; }

 private:
  bool fits = false;
  glm::vec3 direction{0.0f};
  Bounds fitted;
  glm::mat4 matrix{1.0f};
};

}  // namespace engine
