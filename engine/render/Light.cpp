// Light: registration for drawing.
#include "engine/render/Light.hpp"

#include "engine/render/RenderSystem.hpp"

namespace engine {

void Light::OnEnable() { RenderSystem::Instance().Add(*this); }

void Light::OnDisable() { RenderSystem::Instance().Remove(*this); }

}  // namespace engine
