// Mesh renderer: the materials it owns.
#include "engine/render/MeshRenderer.hpp"

namespace engine {

void MeshRenderer::SetMaterials(const std::vector<std::shared_ptr<Material>>& value) {
  std::vector<std::shared_ptr<Material>> copies;
  copies.reserve(value.size());
  for (const auto& m : value) copies.push_back(m ? std::make_shared<Material>(*m) : nullptr);
  ownMaterials = std::move(copies);
}

}  // namespace engine
