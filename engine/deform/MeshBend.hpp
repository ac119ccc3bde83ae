// MeshBend: one mesh bound to the rest line of a SplineFrames, and bent with its frames.
// Binding notes for each vertex where along the line it lies (a segment and a fraction;
// past either end it carries on along the end segment) and its offsets across the line.
// Vertices at the same place along the line form a ring that shares one interpolated frame,
// so bending costs one frame per ring and two multiply-adds of axes per vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/deform/SplineFrames.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshBend {
 public:
  // `rest` is in the frames' space (the curve's local space). `out` becomes a copy of it
  // with its vertices ordered by ring (indices remapped, one sub-mesh) that Apply rewrites.
  void Bind(const Mesh& rest, const SplineFrames& frames, Mesh& out);
  bool bound() const { return !rings.empty(); }
  // Writes the bent vertices and bounds of the mesh Bind made. Allocation-free.
  void Apply(const SplineFrames& frames, Mesh& out) const;
  std::size_t vertexCount() const { return offsetRight.size(); }
  std::size_t ringCount() const { return rings.size(); }

 private:
  struct Ring {
    std::uint32_t segment = 0;
    float along = 0.0f;   // fraction within the segment
    std::uint32_t first = 0, count = 0;  // its vertices
    float radius = 0.0f;  // the farthest of them from the line
  };
  std::vector<Ring> rings;
  // Per vertex, in ring order, as columns for a tight loop.
  std::vector<float> offsetRight, offsetUp;
  std::vector<float> normalRight, normalUp, normalForward;
};

}  // namespace engine
