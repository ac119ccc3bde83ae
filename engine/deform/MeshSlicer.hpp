// MeshSlicer: cuts a mesh's triangles along planes of constant z, so that a mesh with long
// flat faces gets vertices all along its length and can bend smoothly.
#pragma once

#include "engine/render/Mesh.hpp"

namespace engine {

// `mesh` with every triangle that crosses a plane z = k * step (k whole) cut along it.
// Shared edges are cut at the same points, so the result has no cracks; vertices with the
// same position, normal and uv are merged. Sub-mesh runs are kept. A step of 0 or less
// returns the mesh unchanged.
Mesh SliceAlongZ(const Mesh& mesh, float step);

}  // namespace engine
