// StaticBatches: change detection and the merging of static renderers' sub-meshes.
#include "engine/render/StaticBatches.hpp"

#include <algorithm>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {
namespace {

// Keeps a snapshot of the static renderers and their materials, and rebuilds all the merged meshes
// when Update finds that the snapshot no longer matches. Build records one Member per static
// renderer and one Slot per material, gathers the opaque slots into groups by Key, drops groups
// with a single slot and bakes the rest through Append. A member's slots lie together from
// firstSlot on, which is how Merged and Unchanged find them. Members are numbered in list order
// with non-static renderers left out, so a caller of Merged has to count the same way.
auto Key(const StaticBatches::Group& g) {
  return std::tie(g.color, g.emission, g.texture, g.castShadows, g.background, g.layer);
}

// Appends sub-mesh `slot` of `mesh` placed by `world`: positions and normals as the lit
// shader computes them from an instance's matrix, the normals left for it to normalise, so
// that the merged mesh draws the same pixels as the instance did.
void Append(Mesh& out, const Mesh& mesh, std::size_t slot, const glm::mat4& world, std::vector<std::uint32_t>& remap) {
  const SubMesh run = mesh.subMeshes.empty() ? SubMesh{0, static_cast<std::uint32_t>(mesh.indices.size())}
                                             : mesh.subMeshes[slot];
  const glm::mat3 m(world);
  // The cofactor matrix is the inverse transpose times the determinant, so normals stay
  // perpendicular under uneven scale without a division. Scale (2, 1, 1) gives diag(1, 2, 2),
  // twice the inverse transpose diag(0.5, 1, 1).
  const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  // This dot product is the determinant; when a mirroring scale makes it negative, the cofactors
  // turn normals the wrong way round and the sign turns them back.
  const float handedness = glm::dot(cofactor[2], m[2]) < 0.0f ? -1.0f : 1.0f;
  constexpr std::uint32_t kUnmapped = ~std::uint32_t{0};
  // Refilled on each call because source indices mean something only within one mesh; the caller's
  // vector is reused to keep its memory.
  remap.assign(mesh.vertices.size(), kUnmapped);
  const std::size_t end = std::min<std::size_t>(mesh.indices.size(), std::size_t{run.firstIndex} + run.indexCount);
  for (std::size_t i = run.firstIndex; i < end; ++i) {
    const std::uint32_t source = mesh.indices[i];
    // A vertex is copied at its first use and shared afterwards: with 4 vertices already in `out`,
    // indices 0 1 2 2 1 3 become 4 5 6 6 5 7.
    if (remap[source] == kUnmapped) {
      remap[source] = static_cast<std::uint32_t>(out.vertices.size());
      const Vertex& v = mesh.vertices[source];
      out.vertices.push_back({glm::vec3(world * glm::vec4(v.position, 1.0f)), cofactor * v.normal * handedness, v.uv});
    }
    out.indices.push_back(remap[source]);
  }
}

}  // namespace

bool StaticBatches::Merged(std::size_t index, std::size_t slot) const {
  const Member& member = members[index];
  return slot < member.slotCount && slots[member.firstSlot + slot].group >= 0;
}

void StaticBatches::Update(std::span<MeshRenderer* const> renderers) {
  if (!Unchanged(renderers)) Build(renderers);
}

bool StaticBatches::Unchanged(std::span<MeshRenderer* const> renderers) const {
  std::size_t index = 0;
  for (const MeshRenderer* renderer : renderers) {
    if (!renderer->isStatic) continue;
    if (index == members.size()) return false;
    const Member& member = members[index++];
    const std::shared_ptr<const Mesh>& mesh = renderer->mesh();
    const auto& materials = renderer->sharedMaterials();
    // The member's shared_ptr keeps the old mesh alive, so a new mesh cannot reuse its address and
    // pass for it. Slot counts have to match before the loop below indexes `slots`.
    if (member.renderer != renderer || member.mesh != mesh || (mesh && member.revision != mesh->revision) ||
        member.stamp != renderer->transform().changeStamp() || member.layer != renderer->gameObject().layer() ||
        member.castShadows != renderer->castShadows || member.background != renderer->background ||
        member.slotCount != materials.size())
      return false;
    for (std::size_t i = 0; i < materials.size(); ++i) {
      const Slot& slot = slots[member.firstSlot + i];
      const Material* material = materials[i].get();
      if (slot.material != material) return false;
      // Groups hold copies of these values, so a material edited in place has to be noticed
      // although its pointer is the same.
      if (material != nullptr && (slot.color != material->color || slot.emission != material->emissionColor ||
                                  slot.texture != material->mainTexture))
        return false;
    }
  }
  // Fewer static renderers than members means that the list lost some at its end.
  return index == members.size();
}

void StaticBatches::Build(std::span<MeshRenderer* const> renderers) {
  ++buildCount;
  members.clear();
  slots.clear();
  built.clear();
  // Every opaque sub-mesh with a material is a candidate: groups first collect them (and
  // count them in `sizes`), then only groups of two or more are kept and baked.
  std::vector<int> sizes;
  for (const MeshRenderer* renderer : renderers) {
    if (!renderer->isStatic) continue;
    const std::shared_ptr<const Mesh>& mesh = renderer->mesh();
    const auto& materials = renderer->sharedMaterials();
    Member& member = members.emplace_back(Member{.renderer = renderer,
                                                 .mesh = mesh,
                                                 .revision = mesh ? mesh->revision : 0,
                                                 .stamp = renderer->transform().changeStamp(),
                                                 .layer = renderer->gameObject().layer(),
                                                 .castShadows = renderer->castShadows,
                                                 .background = renderer->background,
                                                 .firstSlot = static_cast<std::uint32_t>(slots.size()),
                                                 .slotCount = static_cast<std::uint32_t>(materials.size())});
    // Append indexes vertices unchecked, so a mesh that Validate reports on is recorded but not
    // merged.
    const bool drawable = mesh && mesh->Validate().empty();
    for (std::size_t i = 0; i < materials.size(); ++i) {
      const Material* material = materials[i].get();
      Slot& slot = slots.emplace_back();
      slot.material = material;
      if (material == nullptr) continue;
      slot.color = material->color;
      slot.emission = material->emissionColor;
      slot.texture = material->mainTexture;
      // The values are stored before this test, so a later change, such as alpha going back to 1,
      // still triggers a rebuild.
      if (!drawable || i >= static_cast<std::size_t>(mesh->SubMeshCount()) || material->color.a < 1.0f) continue;
      const Group key{.mesh = nullptr,
                      .color = slot.color,
                      .emission = slot.emission,
                      .texture = slot.texture,
                      .castShadows = member.castShadows,
                      .background = member.background,
                      .layer = member.layer,
                      .origins = {}};
      auto found = std::find_if(built.begin(), built.end(), [&key](const Group& g) { return Key(g) == Key(key); });
      if (found == built.end()) {
        built.push_back(key);
        sizes.push_back(0);
        // push_back may have moved the storage, which invalidates the iterator.
        found = built.end() - 1;
      }
      slot.group = static_cast<int>(found - built.begin());
      ++sizes[static_cast<std::size_t>(slot.group)];
    }
  }

  // Maps candidate groups to their final index: sizes 3, 1, 2 give kept 0, -1, 1.
  std::vector<int> kept(built.size(), -1);
  std::vector<Group> groups;
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (std::size_t g = 0; g < built.size(); ++g) {
    if (sizes[g] < 2) continue;
    kept[g] = static_cast<int>(groups.size());
    groups.push_back(built[g]);
    meshes.push_back(std::make_shared<Mesh>());
  }
  std::vector<std::uint32_t> remap;
  for (const Member& member : members) {
    for (std::uint32_t i = 0; i < member.slotCount; ++i) {
      Slot& slot = slots[member.firstSlot + i];
      if (slot.group < 0) continue;
      slot.group = kept[static_cast<std::size_t>(slot.group)];
      // A slot that was alone in its group has become -1 here and stays drawn on its own.
      if (slot.group < 0) continue;
      Mesh& out = *meshes[static_cast<std::size_t>(slot.group)];
      if (out.name.empty()) out.name = "Static " + member.mesh->name;
      const Matrix4x4& world = member.renderer->transform().localToWorldMatrix();
      Append(out, *member.mesh, i, world, remap);
      // Column 3 of the matrix is the translation; a renderer with two slots in one group adds it
      // twice.
      groups[static_cast<std::size_t>(slot.group)].origins.emplace_back(world[3]);
    }
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    meshes[g]->RecalculateBounds();
    groups[g].mesh = std::move(meshes[g]);
  }
  built = std::move(groups);
}

}  // namespace engine
