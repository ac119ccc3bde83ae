// Vehicle body tint: the last renderer's body material copied to the other body renderers.
#include "content/templates/VehicleBodyTint.hpp"

#include "engine/core/GameObject.hpp"

namespace content {

void VehicleBodyTint::Awake() {
  const auto renderers = GetComponentsInChildren<engine::MeshRenderer>();
  if (renderers.empty()) return;
  const auto slot = static_cast<std::size_t>(bodyMaterialIndex);
  const auto& source = renderers.back()->sharedMaterials();
  if (slot >= source.size()) return;
  for (const auto& body : bodies) {
    engine::MeshRenderer* renderer = body.Get();
    if (renderer == nullptr || renderer == renderers.back()) continue;
    auto materials = renderer->sharedMaterials();
    if (slot >= materials.size()) continue;
    materials[slot] = source[slot];
    renderer->SetSharedMaterials(materials);
  }
}

}  // namespace content
