// DrawBatches: grouping of mesh instances and UI quads.
#include "engine/render/DrawBatches.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Turns a frame's draw items into instanced batches and its UI quads into shared vertex and index
// runs. BuildDrawBatches sorts item indices, starts a new batch wherever mesh, texture,
// transparency or background changes, and writes the instances in that same order. It then sorts
// the batches for drawing while the instances stay put, since each batch finds its run through
// `first`. BuildUiBatches keeps the input order and merges neighbours only.
bool IsTransparent(const DrawItem& item) { return item.color.a < 1.0f; }

// Twice the signed area of the quad's outline.
float TwiceArea(const UiQuad& quad) {
  // Shoelace sum over the four edges: a unit square gives 2 or -2, depending on its winding.
  float sum = 0.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2& a = quad.vertices[i].position;
    const glm::vec2& b = quad.vertices[(i + 1) % 4].position;
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

}  // namespace

void BuildDrawBatches(std::span<const DrawItem> items, const glm::mat4& view, std::vector<DrawBatch>& batches,
                      std::vector<InstanceData>& instances, DrawBatchScratch& scratch) {
  batches.clear();
  instances.clear();
  std::vector<std::uint32_t>& order = scratch.order;
  std::vector<float>& depth = scratch.depth;
  order.clear();
  // Indexed by item, not by sorted position; entries of items with no mesh are not set, and
  // `order` never names them.
  depth.resize(items.size());
  // Distance in front of the camera of each item's origin: the view looks down -z.
  const glm::vec4 forward(-view[0][2], -view[1][2], -view[2][2], -view[3][2]);
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    if (items[i].mesh == MeshId::None) continue;
    order.push_back(i);
    const std::optional<glm::vec3>& point = items[i].depthPoint;
    depth[i] = glm::dot(forward, point ? glm::vec4(*point, 1.0f) : items[i].world[3]);
  }
  // False sorts before true, so opaque items precede transparent ones. The last element is false
  // for a caster out of view, which puts it first among casters, but true for a non-caster out of
  // view, which puts it last.
  auto key = [&items](std::uint32_t i) {
    const DrawItem& item = items[i];
    // Casters out of view go first and other items out of view last, so that those in
    // view are one run, in the order they would have without the others.
    return std::tuple(IsTransparent(item), item.background, item.mesh, item.texture, !item.castShadows,
                      item.castShadows == item.inView);
  };
  // std::sort, not stable_sort, which takes a buffer from the heap; the index breaks ties.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const auto ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    // Equal keys mean that a and b agree on transparency, so asking a alone is enough.
    const bool farFirst = IsTransparent(items[a]);
    if (depth[a] != depth[b]) return farFirst ? depth[a] > depth[b] : depth[a] < depth[b];
    return a < b;
  });

  instances.reserve(order.size());
  for (std::uint32_t index : order) {
    const DrawItem& item = items[index];
    const bool transparent = IsTransparent(item);
    // Shadow casting and visibility are in the sort key but not in this test, so they do not split
    // a batch; the counters below mark where each group ends.
    if (batches.empty() || batches.back().mesh != item.mesh || batches.back().texture != item.texture ||
        batches.back().transparent != transparent || batches.back().background != item.background) {
      batches.push_back({.mesh = item.mesh,
                         .texture = item.texture,
                         .transparent = transparent,
                         .background = item.background,
                         .depth = depth[index],
                         .first = static_cast<std::uint32_t>(instances.size())});
    }
    DrawBatch& batch = batches.back();
    ++batch.count;
    if (item.castShadows) ++batch.casters;
    if (item.castShadows && !item.inView) ++batch.hiddenCasters;
    if (item.inView) ++batch.shown;
    // Casters and the rest are sorted by depth separately, so the first instance need not be the
    // nearest or farthest of the batch.
    batch.depth = transparent ? std::max(batch.depth, depth[index]) : std::min(batch.depth, depth[index]);
    instances.push_back({item.world, item.color.ToVector(), item.emission.ToVector()});
  }
  // `first` differs between batches, so it settles equal depths and keeps the result repeatable.
  std::sort(batches.begin(), batches.end(), [](const DrawBatch& a, const DrawBatch& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.background != b.background) return b.background;
    if (a.depth != b.depth) return a.transparent ? a.depth > b.depth : a.depth < b.depth;
    return a.first < b.first;
  });
}

void BuildUiBatches(std::span<const UiQuad> quads, std::vector<UiBatchVertex>& vertices,
                    std::vector<std::uint32_t>& indices, std::vector<UiBatch>& batches) {
  vertices.clear();
  indices.clear();
  batches.clear();
  for (const UiQuad& quad : quads) {
    // The comparisons are negated so that a NaN area or alpha is dropped as well.
    if (!(std::abs(TwiceArea(quad)) > 0.0f) || !(quad.color.a > 0.0f)) continue;
    if (quad.clip && (quad.clip->width <= 0 || quad.clip->height <= 0)) continue;
    if (batches.empty() || batches.back().texture != quad.texture || batches.back().clip != quad.clip) {
      batches.push_back({quad.texture, quad.clip, static_cast<std::uint32_t>(indices.size()), 0});
    }
    // Indices count from the start of the shared vertex array: the second quad kept has base 4 and
    // adds 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec4 color = quad.color.ToVector();
    for (const UiVertex& v : quad.vertices) vertices.push_back({v.position, v.uv, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches.back().indexCount += 6;
  }
}

}  // namespace engine
