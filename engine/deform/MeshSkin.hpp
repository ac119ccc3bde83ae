// MeshSkin: a mesh skinned to bones, each vertex following two bones with weights that sum
// to 1 (all a chain of bones needs). Binding groups the vertices that share their bones and
// weights, so skinning blends one matrix per group and then costs one affine transform of
// the position and one turn of the normal per vertex.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.hpp"

namespace engine {

struct BoneWeights {
  std::uint16_t bone0 = 0;
  std::uint16_t bone1 = 0;
  float weight0 = 1.0f;  // bone1 takes 1 - weight0
  bool operator==(const BoneWeights&) const = default;
};

class MeshSkin {
 public:
  // `weights` holds one entry per vertex of `rest` (missing entries follow bone 0). `out`
  // becomes a copy of `rest` with its vertices ordered by group (indices remapped, sub-mesh
  // runs kept) that Apply rewrites.
  void Bind(const Mesh& rest, std::span<const BoneWeights> weights, Mesh& out);
  bool bound() const { return !groups.empty(); }
  // Writes the skinned vertices and bounds of the mesh Bind made. `skin[b]` carries bone b
  // from its bind pose to its pose now (pose now times the inverse of the bind pose, both in
  // the mesh's space). Bones past the end of `skin` stay at their bind pose. Allocation-free.
  void Apply(std::span<const glm::mat4> skin, Mesh& out) const;
  std::size_t vertexCount() const { return restPositions.size(); }
  std::size_t groupCount() const { return groups.size(); }

 private:
  struct Group {
    BoneWeights weights;
    std::uint32_t first = 0, count = 0;  // its vertices
    glm::vec3 centre{0.0f};              // of its vertices' box at rest
    float radius = 0.0f;                 // the farthest of them from the centre
  };
  std::vector<Group> groups;
  std::vector<glm::vec3> restPositions, restNormals;  // in group order
};

}  // namespace engine
