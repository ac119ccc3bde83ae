// StaticBatches: the static mesh renderers that share a material, a layer and their shadow
// flags, merged into one mesh placed in world space, so that a board of identical tiles
// is one draw item instead of one per tile. A software renderer runs every instance of a
// draw through its vertex stage on its own, taking heap memory for each run of about a
// thousand indices, so fewer instances cost it less.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderIds.hpp"

namespace engine {

class Material;
class MeshRenderer;

class StaticBatches {
 public:
  // One merged mesh, drawn with the identity as its world matrix.
  struct Group {
    std::shared_ptr<const Mesh> mesh;
    Color color;
    Color emission;
    TextureId texture = TextureId::None;
    bool castShadows = true;
    bool background = false;
    int layer = 0;
    // Where the merged renderers stand: the nearest of them sorts the group among the draws
    // as it sorted the instances it replaces.
    std::vector<Vector3> origins;
  };

  // Compares the static renderers among `renderers` with what the groups were built from
  // and builds them again when one was added, removed, moved, put on another layer or given
  // another mesh, material or material value. Allocates only when it builds.
  void Update(std::span<MeshRenderer* const> renderers);

  const std::vector<Group>& groups() const { return built; }
  // Whether sub-mesh `slot` of the `index`-th static renderer in the last Update's list is
  // drawn by a group. A renderer's sub-meshes are merged only with at least one other.
  bool Merged(std::size_t index, std::size_t slot) const;
  // How many times the groups were built, for tests.
  int builds() const { return buildCount; }

 private:
  struct Member {
    const MeshRenderer* renderer = nullptr;
    std::shared_ptr<const Mesh> mesh;
    std::uint64_t revision = 0;
    std::uint64_t stamp = 0;  // of the transform
    int layer = 0;
    bool castShadows = true;
    bool background = false;
    std::uint32_t firstSlot = 0;
    std::uint32_t slotCount = 0;
  };
  struct Slot {
    const Material* material = nullptr;
    Color color;
    Color emission;
    TextureId texture = TextureId::None;
    int group = -1;  // index into `built`, -1 when drawn on its own
  };

  bool Unchanged(std::span<MeshRenderer* const> renderers) const;
  void Build(std::span<MeshRenderer* const> renderers);

  std::vector<Member> members;
  std::vector<Slot> slots;
  std::vector<Group> built;
  int buildCount = 0;
};

}  // namespace engine
