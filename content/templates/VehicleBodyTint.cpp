// Vehicle body tint: the last renderer's body material copied to the other blocks.
#include "content/templates/VehicleBodyTint.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace content {

void VehicleBodyTint::Start() {
  const auto renderers = GetComponentsInChildren<engine::MeshRenderer>();
  if (renderers.empty()) return;
  const auto slot = static_cast<std::size_t>(bodyMaterialIndex);
  const auto& source = renderers.back()->materials();
  if (slot >= source.size()) return;
  for (engine::MeshRenderer* renderer : renderers) {
    auto materials = renderer->materials();
    if (renderer == renderers.back() || slot >= materials.size()) continue;
    materials[slot] = source[slot];
    renderer->SetMaterials(materials);
  }
}

}  // namespace content
