// Mesh: CPU-side triangle data (position, normal, uv, 32-bit indices) and the generators
// for the shapes the game is built from. Front faces wind counter-clockwise seen from
// outside, in right-handed coordinates with +Y up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Bounds.hpp"

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct CylinderDef {
  float bottomRadius = 0.5f;  // world units
  float topRadius = 0.5f;     // world units; 0 makes a cone
  float height = 1.0f;        // world units, centred on the origin along +Y
  int segments = 24;          // around the axis, at least 3
  bool caps = true;
};

struct RoundedBoxDef {
  glm::vec3 size{1.0f};
  float radius = 0.1f;  // world units, clamped to half the smallest side
  int segments = 3;     // steps per quarter of the rounded edge, at least 1
};

struct WedgeDef {
  glm::vec3 size{1.0f};
  float frontHeight = 0.0f;  // height of the +Z end as a fraction of size.y (0..1)
};

struct SphereDef {
  float radius = 0.5f;
  int segments = 24;  // around +Y, at least 3
  int rings = 12;     // pole to pole, at least 2
};

// A run of a mesh's indices drawn with one material slot of its renderer.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;  // a multiple of 3
};

class Mesh;

// One mesh placed into a combined mesh as (part of) sub-mesh `subMesh`.
struct CombinePart {
  const Mesh* mesh = nullptr;
  glm::mat4 transform{1.0f};
  int subMesh = 0;
};

class Mesh {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, three per face
  // Material slots as runs of `indices`; empty means one sub-mesh of all of them.
  std::vector<SubMesh> subMeshes;
  // Whoever edits a mesh that is being drawn bumps this; the renderer uploads it again.
  std::uint64_t revision = 0;

  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  // Sub-mesh `index` as a mesh of its own, with only the vertices it uses; empty when the
  // index is out of range.
  Mesh ExtractSubMesh(int index) const;

  // Axis-aligned box of the vertices, in the mesh's own space.
  const Bounds& LocalBounds() const { return bounds; }
  void RecalculateBounds();
  // For callers that know a box around vertices they moved without visiting them again.
  void SetLocalBounds(const Bounds& value) { bounds = value; }
  // Smooth normals from the triangles, for callers that move vertices.
  void RecalculateNormals();
  // Empty when the mesh can be drawn; otherwise what is wrong with it.
  std::string Validate() const;
  std::size_t TriangleCount() const { return indices.size() / 3; }

  // Unit cube centred on the origin.
  static Mesh Cube();
  static Mesh Box(const glm::vec3& size);
  // Flat rectangle in the XZ plane facing +Y, split into `subdivisions` squares per side.
  static Mesh Plane(const glm::vec2& size, int subdivisions = 1);
  // Cylinder, cone or frustum along +Y.
  static Mesh Cylinder(const CylinderDef& def = {});
  // Box with rounded edges and corners, smooth-shaded over the bevels.
  static Mesh RoundedBox(const RoundedBoxDef& def = {});
  // Box whose top slopes down towards +Z: a vehicle's bonnet or windscreen.
  static Mesh Wedge(const WedgeDef& def = {});
  static Mesh Sphere(const SphereDef& def = {});
  // The parts in one mesh: sub-mesh k holds, in order, every part given `subMesh` k (a
  // negative slot counts as 0), so one renderer can draw a body, its windows and its
  // wheels with one material each. Mirroring transforms keep faces pointing outwards.
  static Mesh Combine(std::span<const CombinePart> parts);

 private:
  Bounds bounds;
};

}  // namespace engine
