// MeshCache: shared meshes by key, so many renderers use one mesh and the device uploads
// it once and draws its users instanced. The generator shapes are keyed by their sizes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Subsystem.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshCache final : public Subsystem {
 public:
  // The engine's instance, created on first use.
  static MeshCache& Instance();

  // The mesh kept under `key`, made by `build` the first time the key is asked for.
  std::shared_ptr<const Mesh> Get(std::string_view key, const std::function<Mesh()>& build);

  std::shared_ptr<const Mesh> Cube();
  std::shared_ptr<const Mesh> Box(const glm::vec3& size);
  std::shared_ptr<const Mesh> Plane(const glm::vec2& size, int subdivisions = 1);
  std::shared_ptr<const Mesh> Cylinder(const CylinderDef& def = {});
  std::shared_ptr<const Mesh> RoundedBox(const RoundedBoxDef& def = {});
  std::shared_ptr<const Mesh> Wedge(const WedgeDef& def = {});
  std::shared_ptr<const Mesh> Sphere(const SphereDef& def = {});

  // Forgets the meshes no one else holds (their device copies go with them); the count.
  std::size_t ReleaseUnused();
  std::size_t size() const { return meshes.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
};

}  // namespace engine
