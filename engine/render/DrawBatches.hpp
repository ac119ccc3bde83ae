// DrawBatches: turns a draw list into instanced batches and UI vertex runs, the same way
// for every device, so a frame's draw-call count does not depend on the backend.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList.hpp"

namespace engine {

// Per-instance data as the GPU reads it: 96 bytes, no padding.
struct InstanceData {
  glm::mat4 world;
  glm::vec4 color;
  glm::vec4 emission;
};
static_assert(sizeof(InstanceData) == 96, "instance attributes are read with a 96-byte stride");

// Instances [first, first + count) of one mesh and texture. The first `casters` of them
// cast shadows. Instances [first + hiddenCasters, first + hiddenCasters + shown) are in
// view: the casters outside it come first, the other instances outside it last.
struct DrawBatch {
  MeshId mesh = MeshId::None;
  TextureId texture = TextureId::None;
  bool transparent = false;
  bool background = false;
  float depth = 0.0f;  // view depth of its nearest instance (farthest when transparent)
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t casters = 0;
  std::uint32_t hiddenCasters = 0;
  std::uint32_t shown = 0;
};

// Storage BuildDrawBatches reuses from call to call, so a warm frame does not allocate.
struct DrawBatchScratch {
  std::vector<std::uint32_t> order;
  std::vector<float> depth;
};

// Items that share mesh and texture become one batch, whatever their colours. Opaque
// batches come first, nearest first (by their nearest instance, seen through `view`), with
// the background items' batches last of them; then blended batches, farthest first. Within
// a batch the shadow casters come first, each part nearest first, so the depth test
// rejects hidden pixels before they are shaded; items out of view do not change that order.
// Items with no mesh are left out.
void BuildDrawBatches(std::span<const DrawItem> items, const glm::mat4& view, std::vector<DrawBatch>& batches,
                      std::vector<InstanceData>& instances, DrawBatchScratch& scratch);

// A UI vertex as the GPU reads it.
struct UiBatchVertex {
  glm::vec2 position;  // output pixels
  glm::vec2 uv;
  glm::vec4 color;
};

// Indices [firstIndex, firstIndex + indexCount) drawn with one texture and one clip.
struct UiBatch {
  TextureId texture = TextureId::None;
  std::optional<ScreenRect> clip;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// Consecutive quads with the same texture and clip share a batch, so drawing order is kept.
// Quads that cannot show (no area, fully transparent, clipped away) are left out.
void BuildUiBatches(std::span<const UiQuad> quads, std::vector<UiBatchVertex>& vertices,
                    std::vector<std::uint32_t>& indices, std::vector<UiBatch>& batches);

}  // namespace engine
