// DrawBatches: grouping of mesh instances and UI quads.
#include "engine/render/DrawBatches.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace engine {
namespace {

bool IsTransparent(const DrawItem& item) { return item.color.a < 1.0f; }

bool SameClip(const UiQuad& quad, const UiBatch& batch) {
  if (quad.clipped != batch.clipped) return false;
  if (!quad.clipped) return true;
  return quad.clip.x == batch.clip.x && quad.clip.y == batch.clip.y &&
         quad.clip.width == batch.clip.width && quad.clip.height == batch.clip.height;
}

}  // namespace

void BuildDrawBatches(std::span<const DrawItem> items, std::vector<DrawBatch>& batches,
                      std::vector<InstanceData>& instances) {
  batches.clear();
  instances.clear();
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (std::uint32_t i = 0; i < items.size(); ++i)
    if (items[i].mesh != MeshId::None) order.push_back(i);
  auto key = [&items](std::uint32_t i) {
    const DrawItem& item = items[i];
    return std::tuple(IsTransparent(item), item.mesh, item.texture, !item.castShadows);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });

  instances.reserve(order.size());
  for (std::uint32_t index : order) {
    const DrawItem& item = items[index];
    const bool transparent = IsTransparent(item);
    if (batches.empty() || batches.back().mesh != item.mesh ||
        batches.back().texture != item.texture || batches.back().transparent != transparent) {
      batches.push_back({item.mesh, item.texture, transparent,
                         static_cast<std::uint32_t>(instances.size()), 0, 0});
    }
    DrawBatch& batch = batches.back();
    ++batch.count;
    if (item.castShadows) ++batch.casters;
    instances.push_back({item.world, item.color.ToVector(), item.emission.ToVector()});
  }
}

void BuildUiBatches(std::span<const UiQuad> quads, std::vector<UiVertex>& vertices,
                    std::vector<std::uint32_t>& indices, std::vector<UiBatch>& batches) {
  vertices.clear();
  indices.clear();
  batches.clear();
  for (const UiQuad& quad : quads) {
    if (quad.rect.width <= 0 || quad.rect.height <= 0 || quad.color.a <= 0) continue;
    if (quad.clipped && (quad.clip.width <= 0 || quad.clip.height <= 0)) continue;
    if (batches.empty() || batches.back().texture != quad.texture || !SameClip(quad, batches.back())) {
      batches.push_back({quad.texture, quad.clipped, quad.clip,
                         static_cast<std::uint32_t>(indices.size()), 0});
    }
    const glm::vec2 center(quad.rect.x + quad.rect.width * 0.5f, quad.rect.y + quad.rect.height * 0.5f);
    const glm::vec2 half(quad.rect.width * 0.5f, quad.rect.height * 0.5f);
    const float c = std::cos(quad.rotation), s = std::sin(quad.rotation);
    const glm::vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const glm::vec2 uvs[4] = {{quad.uv.x, quad.uv.y}, {quad.uv.z, quad.uv.y},
                              {quad.uv.z, quad.uv.w}, {quad.uv.x, quad.uv.w}};
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 p = corners[i];
      vertices.push_back({center + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c), uvs[i],
                          quad.color.ToVector()});
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches.back().indexCount += 6;
  }
}

}  // namespace engine
