// MeshRenderer: draws a mesh at its object's transform with an array of materials, one per
// material slot. The renderer owns its materials: SetMaterials keeps copies, so changing a
// renderer's colours never changes another renderer that was given the same materials.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
  bool castShadows = true;

  // The renderer's own materials, slot by slot.
  const std::vector<std::shared_ptr<Material>>& materials() const { return ownMaterials; }
  // Keeps a copy of each material.
  void SetMaterials(const std::vector<std::shared_ptr<Material>>& value);
  // The first material, or null when there is none.
  Material* material() const { return ownMaterials.empty() ? nullptr : ownMaterials.front().get(); }

 private:
  std::vector<std::shared_ptr<Material>> ownMaterials;
};

}  // namespace engine
