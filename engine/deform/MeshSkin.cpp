// Mesh skin: vertex grouping by weights and the per-frame linear blend.
#include "engine/deform/MeshSkin.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/deform/VertexOrder.hpp"

namespace engine {

// Blends each vertex between two bones, with one matrix for every group of vertices that share the
// same bones and weight. Bind sorts the vertices into such groups, keeps their rest positions and
// normals, and measures a sphere around each group; Apply writes the output from that rest data,
// so errors do not build up between calls. Groups, rest arrays and output vertices share one
// order, so Apply needs the mesh Bind filled.
void MeshSkin::Bind(const Mesh& rest, std::span<const BoneWeights> weights, Mesh& out) {
  const std::size_t count = rest.vertices.size();
  // A vertex beyond the end of the span gets default weights, so a short span does not read out of
  // range.
  const auto weightsOf = [&](std::size_t i) { return i < weights.size() ? weights[i] : BoneWeights{}; };
  const auto key = [&](std::uint32_t i) {
    const BoneWeights w = weightsOf(i);
    return std::make_tuple(w.bone0, w.bone1, w.weight0);
  };
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });

  CopyInVertexOrder(rest, order, out);
  out.name = rest.name + " (skinned)";
  groups.clear();
  restPositions.resize(count);
  restNormals.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t i = order[k];
    restPositions[k] = out.vertices[k].position;
    restNormals[k] = out.vertices[k].normal;
    // Sorting made equal weights adjacent, so comparing with the last group is enough.
    if (groups.empty() || !(groups.back().weights == weightsOf(i))) groups.push_back({weightsOf(i), k, 0});
    ++groups.back().count;
  }
  for (Group& group : groups) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::uint32_t k = group.first; k < group.first + group.count; ++k) {
      lo = glm::min(lo, restPositions[k]);
      hi = glm::max(hi, restPositions[k]);
    }
    group.centre = (lo + hi) * 0.5f;
    // Half the diagonal of the group's box: sides of 2, 4 and 4 give a diagonal of 6 and a radius
    // of 3, which reaches every vertex.
    group.radius = glm::length(hi - lo) * 0.5f;
  }
}

void MeshSkin::Apply(std::span<const glm::mat4> skin, Mesh& out) const {
  if (out.vertices.size() != restPositions.size() || groups.empty()) return;
  const glm::mat4 identity(1.0f);
  // An index beyond the given matrices counts as a bone that has not moved from rest.
  const auto bone = [&](std::uint16_t b) -> const glm::mat4& { return b < skin.size() ? skin[b] : identity; };
  Vertex* vertices = out.vertices.data();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Group& group : groups) {
    const float w = group.weights.weight0;
    // With weight 0.75 on a bone at rest and 0.25 on one moved by 4, the group moves by 1.
    const glm::mat4 m = w * bone(group.weights.bone0) + (1.0f - w) * bone(group.weights.bone1);
    const glm::mat3 turn(m);
    const glm::vec3 move(m[3]);
    // A blend of rigid poses never reaches farther from the blended centre than the rest did.
    const glm::vec3 centre = turn * group.centre + move;
    lo = glm::min(lo, centre - group.radius);
    hi = glm::max(hi, centre + group.radius);
    const std::uint32_t end = group.first + group.count;
    for (std::uint32_t i = group.first; i < end; ++i) {
      vertices[i].position = turn * restPositions[i] + move;
      // Using the same matrix as for positions suits rotations. A blend of two different rotations
      // shortens the normals, and they are not normalised here.
      vertices[i].normal = turn * restNormals[i];
    }
  }
  out.SetLocalBounds(Bounds::FromMinMax(lo, hi));
}

}  // namespace engine
