// MeshRenderer: draws a shared mesh at its object's transform, one material slot per
// sub-mesh. Sub-meshes without a material and slots past the last sub-mesh draw nothing.
//
// Materials are shared until this renderer asks for its own: materials() (and material())
// first replaces every slot still shared by a copy of it, and SetMaterials assigns copies,
// so edits through them change this renderer only. sharedMaterials() lists whatever the
// slots hold now.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Bounds.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
 public:
  bool castShadows = true;  // off for ground planes and other pure receivers
  // Drawn after the other opaque renderers: a ground or floor most things stand on, so its
  // pixels hidden under them are never shaded.
  bool background = false;
  // Never moves nor changes mesh or materials while enabled (board tiles, walls): drawn
  // merged with the other static renderers of the same material. One that changes anyway
  // is noticed, and the merged meshes are built again.
  bool isStatic = false;

  const std::shared_ptr<const Mesh>& mesh() const { return shape; }
  void SetMesh(std::shared_ptr<const Mesh> value);

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value);
  // The first slot, or null without slots.
  const std::shared_ptr<Material>& sharedMaterial() const;
  // Puts `value` in the first slot (adding one when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> value);

  // This renderer's own materials, copied from the shared ones on first use.
  const std::vector<std::shared_ptr<Material>>& materials();
  // Copies of `value`, owned by this renderer from now on.
  void SetMaterials(const std::vector<std::shared_ptr<Material>>& value);
  // The first of materials(), or null without slots.
  Material* material();

  // World-space box around the mesh after the transform; zero size at the object's
  // position without a mesh.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const Mesh> shape;
  std::vector<std::shared_ptr<Material>> slots;
  std::vector<bool> ownSlots;  // slot i holds this renderer's copy

  mutable std::uint64_t boundsStamp = 0;
  mutable const Mesh* boundsMesh = nullptr;
  mutable Bounds cachedBounds;
};

}  // namespace engine
