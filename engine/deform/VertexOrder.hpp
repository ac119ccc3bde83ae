// VertexOrder: a mesh copied with its vertices in another order, for deformers that keep
// the vertices moved alike next to each other.
#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Mesh.hpp"

namespace engine {

// `out` becomes `rest` with vertex k of it taken from vertex order[k] of `rest` (`order` is
// a permutation of its vertices), the indices remapped to match, its bounds recomputed.
// Name and sub-mesh runs are copied as they are.
void CopyInVertexOrder(const Mesh& rest, std::span<const std::uint32_t> order, Mesh& out);

}  // namespace engine
