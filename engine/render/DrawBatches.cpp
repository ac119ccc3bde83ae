// DrawBatches: grouping of mesh instances and UI quads.
#include "engine/render/DrawBatches.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace engine {
namespace {

bool IsTransparent(const DrawItem& item) { return item.color.a < 1.0f; }

// Twice the signed area of the quad's outline.
float TwiceArea(const UiQuad& quad) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2& a = quad.vertices[i].position;
    const glm::vec2& b = quad.vertices[(i + 1) % 4].position;
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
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

void BuildUiBatches(std::span<const UiQuad> quads, std::vector<UiBatchVertex>& vertices,
                    std::vector<std::uint32_t>& indices, std::vector<UiBatch>& batches) {
  vertices.clear();
  indices.clear();
  batches.clear();
  for (const UiQuad& quad : quads) {
    if (!(std::abs(TwiceArea(quad)) > 0.0f) || !(quad.color.a > 0.0f)) continue;
    if (quad.clip && (quad.clip->width <= 0 || quad.clip->height <= 0)) continue;
    if (batches.empty() || batches.back().texture != quad.texture || batches.back().clip != quad.clip) {
      batches.push_back({quad.texture, quad.clip, static_cast<std::uint32_t>(indices.size()), 0});
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec4 color = quad.color.ToVector();
    for (const UiVertex& v : quad.vertices) vertices.push_back({v.position, v.uv, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches.back().indexCount += 6;
  }
}

}  // namespace engine
