// NullRenderDevice: handle bookkeeping and frame statistics without drawing.
#include "engine/render/NullRenderDevice.hpp"

namespace engine {

// Stands in for a drawing device by storing a triangle count per mesh and a size per texture, then
// pricing each draw list from them. Create calls hand out ids, and Render looks up the meshes by
// those ids after grouping the items into batches. Stats restart with each Render, and Present
// adds its mark to the same frame's stats.
MeshId NullRenderDevice::CreateMesh(const Mesh& mesh) {
  if (!mesh.Validate().empty()) return MeshId::None;
  // Meshes and textures draw from one counter, so an id is not shared between the two kinds. A
  // refused mesh uses up no id.
  const std::uint32_t id = nextId++;
  meshTriangles[id] = mesh.TriangleCount();
  return MeshId{id};
}

bool NullRenderDevice::UpdateMesh(MeshId id, const Mesh& mesh) {
  auto it = meshTriangles.find(static_cast<std::uint32_t>(id));
  // A failed update leaves the earlier count in place.
  if (it == meshTriangles.end() || !mesh.Validate().empty()) return false;
  it->second = mesh.TriangleCount();
  return true;
}

void NullRenderDevice::DestroyMesh(MeshId id) { meshTriangles.erase(static_cast<std::uint32_t>(id)); }

TextureId NullRenderDevice::CreateTexture(const Texture2D& texture) {
  if (texture.Empty()) return TextureId::None;
  const std::uint32_t id = nextId++;
  textureSizes[id] = {texture.Width(), texture.Height()};
  return TextureId{id};
}

bool NullRenderDevice::UpdateTexture(TextureId id, const Texture2D& texture) {
  auto it = textureSizes.find(static_cast<std::uint32_t>(id));
  if (it == textureSizes.end() || texture.Empty()) return false;
  it->second = {texture.Width(), texture.Height()};
  return true;
}

void NullRenderDevice::DestroyTexture(TextureId id) {
  textureSizes.erase(static_cast<std::uint32_t>(id));
}

std::optional<glm::ivec2> NullRenderDevice::TextureSize(TextureId id) const {
  auto it = textureSizes.find(static_cast<std::uint32_t>(id));
  if (it == textureSizes.end()) return std::nullopt;
  return it->second;
}

void NullRenderDevice::Render(const DrawList& list) {
  stats = {};
  BuildDrawBatches(list.items, list.view, batches, instances, batchScratch);
  for (const DrawBatch& batch : batches) {
    auto mesh = meshTriangles.find(static_cast<std::uint32_t>(batch.mesh));
    // A batch whose mesh was destroyed, or with nothing shown, costs nothing.
    if (mesh == meshTriangles.end() || batch.shown == 0) continue;
    ++stats.batches;
    ++stats.drawCalls;
    stats.items += static_cast<int>(batch.shown);
    // A 12-triangle mesh shown 10 times adds 120 triangles but one draw call.
    stats.triangles += static_cast<long long>(mesh->second) * batch.shown;
  }
  BuildUiBatches(list.ui, uiVertices, uiIndices, uiBatches);
  for (const UiBatch& batch : uiBatches) {
    ++stats.drawCalls;
    // A quad takes six indices, so 18 indices count as 3 quads.
    stats.uiQuads += static_cast<int>(batch.indexCount / 6);
  }
  ++frames;
}

void NullRenderDevice::Present() {
  stats.presents = 1;
  ++presented;
}

}  // namespace engine
