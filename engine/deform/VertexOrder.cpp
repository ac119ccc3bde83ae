// Vertex order: the reordered copy and its remapped indices.
#include "engine/deform/VertexOrder.hpp"

#include <vector>

namespace engine {

// Gathers vertices in the given order while placeOf notes each one's new place, then maps the
// indices through it; order [2, 0, 1] turns index 2 into 0. A repeated or omitted vertex would
// leave wrong indices.
void CopyInVertexOrder(const Mesh& rest, std::span<const std::uint32_t> order, Mesh& out) {
  out.name = rest.name;
  out.subMeshes = rest.subMeshes;
  out.vertices.resize(order.size());
  std::vector<std::uint32_t> placeOf(order.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) {
    placeOf[order[k]] = k;
    out.vertices[k] = rest.vertices[order[k]];
  }
  out.indices.resize(rest.indices.size());
  for (std::size_t i = 0; i < rest.indices.size(); ++i) out.indices[i] = placeOf[rest.indices[i]];
  out.RecalculateBounds();
}

}  // namespace engine
