// Mesh: bounds, normals, validation and the shape generators.
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace engine {
namespace {

// The outward normal `n` of a face and two in-face axes with cross(u, v) == n, so that
// walking (-u,-v) → (+u,-v) → (+u,+v) → (-u,+v) is counter-clockwise seen from outside.
struct FaceFrame {
  glm::vec3 n, u, v;
};

// Plane takes entry 2, the +y face, by its index, so the order matters.
constexpr FaceFrame kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Gives the half-size along an axis-aligned unit vector whatever its sign: (0, 0, -1) with half
// (1, 2, 3) gives 3.
float Along(const glm::vec3& axis, const glm::vec3& half) {
  return std::abs(glm::dot(glm::abs(axis), half));
}

// Maps a point on a face (its position on the outer box and the face normal) to the
// final vertex position and normal.
using FaceMap = std::function<void(const glm::vec3& onFace, const glm::vec3& faceNormal,
                                   glm::vec3& position, glm::vec3& normal)>;

// Appends one face as a grid of vertices at the given coordinates along u and v.
void AppendFaceGrid(Mesh& mesh, const FaceFrame& f, const glm::vec3& half,
                    const std::vector<float>& cu, const std::vector<float>& cv,
                    const FaceMap& map) {
  const float hn = Along(f.n, half), hu = Along(f.u, half), hv = Along(f.v, half);
  // Each face adds vertices of its own, so neighbouring faces can differ in normal and uv along a
  // shared edge.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (float b : cv) {
    for (float a : cu) {
      Vertex vx;
      const glm::vec3 onFace = f.n * hn + f.u * a + f.v * b;
      map(onFace, f.n, vx.position, vx.normal);
      // Maps -hu..hu to 0..1; a face with no width or height gets 0.5 instead of a division by
      // zero.
      vx.uv = {hu > 0 ? a / hu * 0.5f + 0.5f : 0.5f, hv > 0 ? b / hv * 0.5f + 0.5f : 0.5f};
      mesh.vertices.push_back(vx);
    }
  }
  // Vertices lie row by row along u, so adding nu moves one step along v.
  const auto nu = static_cast<std::uint32_t>(cu.size());
  for (std::uint32_t j = 0; j + 1 < cv.size(); ++j) {
    for (std::uint32_t i = 0; i + 1 < nu; ++i) {
      // The four corners run counter-clockwise round the cell: with base 0 and nu 3, the cell at i
      // 1, j 0 has corners 1, 2, 5, 4.
      const std::uint32_t a = base + j * nu + i, b = a + 1, c = b + nu, d = a + nu;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  }
}

// Flat quad from four corners given counter-clockwise seen from outside. The normal is
// Newell's, so a quad with two coincident corners (a triangle) still gets the right one.
void AppendQuad(Mesh& mesh, const glm::vec3 (&p)[4]) {
  glm::vec3 n{0.0f};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3& a = p[i];
    const glm::vec3& b = p[(i + 1) % 4];
    // An edge between coincident corners has zero differences and adds nothing to the sum.
    n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  // Corners that all lie on one line sum to zero, which cannot be normalized, so straight up
  // stands in.
  n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  constexpr glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) mesh.vertices.push_back({p[i], n, uvs[i]});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Coordinates along one axis of a rounded-box face: the bevels sampled at equal angles
// (each face carries half of the 90° bevel, up to 45°), the flat middle as one span.
std::vector<float> BevelCoordinates(float half, float radius, int segments) {
  const float flat = half - radius;
  std::vector<float> out;
  auto push = [&out](float x) {
    // Drops a value that repeats the last one. With radius 0 all bevel samples fall on -half and
    // half, which leaves just those two and no zero-width cells.
    if (out.empty() || x - out.back() > 1e-6f) out.push_back(x);
  };
  // k counts down so that the values ascend from -half. The tangent turns equal angles into
  // distances along the face and reaches 1 at 45 degrees: half 2, radius 1 and one segment give
  // -2, -1, 1, 2.
  for (int k = segments; k >= 1; --k)
    push(-flat - radius * std::tan(std::numbers::pi_v<float> / 4 * k / segments));
  push(-flat);
  push(flat);
  for (int k = 1; k <= segments; ++k)
    push(flat + radius * std::tan(std::numbers::pi_v<float> / 4 * k / segments));
  return out;
}

}  // namespace

// Bounds do not follow the vertices by themselves, so this must run again after positions change;
// the generators call it last. A mesh without vertices gets a zero-size box at the origin.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex, not from zero, so that a mesh away from the origin does not get a
  // box stretched to reach it.
  glm::vec3 lo = vertices.front().position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

// Adds up each triangle's cross product at its three corners before normalizing. The product's
// length is twice the triangle's area, so large triangles weigh more. Triangles that share a
// vertex are smoothed together; a hard edge needs separate vertices.
void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle with an index past the vertices is skipped, because the reads and sums below are
    // not range-checked.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    const glm::vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                                   vertices[c].position - vertices[a].position);
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  // A vertex used by no triangle, or whose triangles cancel out, keeps the normal it had.
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (glm::length(sums[i]) > 0) vertices[i].normal = glm::normalize(sums[i]);
}

// Returns a message for the first problem found, or an empty string when the checks pass. It
// covers index counts, sub-mesh ranges, index values and vertex positions.
std::string Mesh::Validate() const {
  if (vertices.empty() || indices.empty()) return "mesh '" + name + "' has no triangles";
  if (indices.size() % 3 != 0)
    return "mesh '" + name + "' has " + std::to_string(indices.size()) +
           " indices, not a multiple of 3";
  for (std::size_t i = 0; i < subMeshes.size(); ++i) {
    const SubMesh& part = subMeshes[i];
    // The sum is taken in 64 bits, so a huge firstIndex plus indexCount cannot wrap round to a
    // small number and pass.
    if (part.indexCount % 3 != 0 ||
        static_cast<std::uint64_t>(part.firstIndex) + part.indexCount > indices.size())
      return "mesh '" + name + "' has sub-mesh " + std::to_string(i) + " (indices " +
             std::to_string(part.firstIndex) + " + " + std::to_string(part.indexCount) +
             ") outside its " + std::to_string(indices.size()) + " indices or not whole triangles";
  }
  for (std::uint32_t index : indices)
    if (index >= vertices.size())
      return "mesh '" + name + "' has index " + std::to_string(index) + " past its " +
             std::to_string(vertices.size()) + " vertices";
  for (const Vertex& v : vertices)
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
        !std::isfinite(v.position.z))
      return "mesh '" + name + "' has a vertex that is not a finite number";
  return {};
}

// Copies one part's triangles together with just the vertices they use, and leaves this mesh
// unchanged. An index outside the range of SubMeshCount() gives an empty mesh.
Mesh Mesh::ExtractSubMesh(int index) const {
  Mesh out;
  if (index < 0 || index >= SubMeshCount()) return out;
  // With no sub-mesh table, the whole index list is the part.
  const SubMesh part = subMeshes.empty()
                           ? SubMesh{0, static_cast<std::uint32_t>(indices.size())}
                           : subMeshes[static_cast<std::size_t>(index)];
  out.name = subMeshes.empty() ? name : name + " #" + std::to_string(index);
  // A range that runs past the index list is cut off at its end.
  const std::size_t end = std::min<std::size_t>(indices.size(), std::size_t{part.firstIndex} + part.indexCount);
  constexpr std::uint32_t kUnmapped = ~std::uint32_t{0};
  // Maps old vertex numbers to new ones, filled in on first use: source indices 7, 3, 7 become 0,
  // 1, 0.
  std::vector<std::uint32_t> remap(vertices.size(), kUnmapped);
  for (std::size_t i = part.firstIndex; i < end; ++i) {
    const std::uint32_t source = indices[i];
    if (source >= vertices.size()) continue;
    if (remap[source] == kUnmapped) {
      remap[source] = static_cast<std::uint32_t>(out.vertices.size());
      out.vertices.push_back(vertices[source]);
    }
    out.indices.push_back(remap[source]);
  }
  out.RecalculateBounds();
  return out;
}

// Merges the parts slot by slot, so parts with the same subMesh number form one run of indices
// even when they are apart in the input. A part's whole index list goes into its slot; its mesh's
// own sub-meshes are not consulted. Parts with a null mesh are skipped, and a negative slot counts
// as 0.
Mesh Mesh::Combine(std::span<const CombinePart> parts) {
  Mesh out;
  out.name = "Combined";
  int slots = 0;
  for (const CombinePart& part : parts)
    if (part.mesh != nullptr) slots = std::max(slots, std::max(part.subMesh, 0) + 1);
  // An unused slot still gets an empty run, so that sub-mesh n of the result is slot n: parts in
  // slots 0 and 2 give three runs.
  for (int slot = 0; slot < slots; ++slot) {
    SubMesh run{static_cast<std::uint32_t>(out.indices.size()), 0};
    for (const CombinePart& part : parts) {
      if (part.mesh == nullptr || std::max(part.subMesh, 0) != slot) continue;
      const auto base = static_cast<std::uint32_t>(out.vertices.size());
      // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
      // where the plain matrix would tilt them.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
      for (const Vertex& v : part.mesh->vertices) {
        const glm::vec3 n = normalMatrix * v.normal;
        out.vertices.push_back({glm::vec3(part.transform * glm::vec4(v.position, 1.0f)),
                                glm::length(n) > 0.0f ? glm::normalize(n) : v.normal, v.uv});
      }
      // A negative determinant means the transform mirrors the part, which reverses its winding.
      // Swapping the last two indices of each triangle turns it back: 0, 1, 2 becomes 0, 2, 1.
      const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
      const std::vector<std::uint32_t>& source = part.mesh->indices;
      for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        out.indices.push_back(base + source[i]);
        out.indices.push_back(base + source[mirrored ? i + 2 : i + 1]);
        out.indices.push_back(base + source[mirrored ? i + 1 : i + 2]);
      }
    }
    run.indexCount = static_cast<std::uint32_t>(out.indices.size()) - run.firstIndex;
    out.subMeshes.push_back(run);
  }
  out.RecalculateBounds();
  return out;
}

Mesh Mesh::Cube() { return Box(glm::vec3(1.0f)); }

// Two coordinates along each axis give 4 vertices a face, so the box has 24 vertices and 12
// triangles, with flat normals.
Mesh Mesh::Box(const glm::vec3& size) {
  Mesh mesh;
  mesh.name = "Box";
  const glm::vec3 half = size * 0.5f;
  const FaceMap flat = [](const glm::vec3& p, const glm::vec3& n, glm::vec3& pos, glm::vec3& nor) {
    pos = p;
    nor = n;
  };
  for (const FaceFrame& f : kBoxFaces) {
    const float hu = Along(f.u, half), hv = Along(f.v, half);
    AppendFaceGrid(mesh, f, half, {-hu, hu}, {-hv, hv}, flat);
  }
  mesh.RecalculateBounds();
  return mesh;
}

// Lies at y 0 and faces +y, with size.y as its extent along z. Subdivisions count cells per side,
// at least 1: 2 of them give 9 vertices and 8 triangles.
Mesh Mesh::Plane(const glm::vec2& size, int subdivisions) {
  Mesh mesh;
  mesh.name = "Plane";
  subdivisions = std::max(1, subdivisions);
  const glm::vec3 half(size.x * 0.5f, 0.0f, size.y * 0.5f);
  std::vector<float> cu, cv;
  for (int i = 0; i <= subdivisions; ++i) {
    const float t = static_cast<float>(i) / subdivisions * 2.0f - 1.0f;
    cu.push_back(t * half.x);
    cv.push_back(t * half.z);
  }
  const FaceMap flat = [](const glm::vec3& p, const glm::vec3& n, glm::vec3& pos, glm::vec3& nor) {
    pos = p;
    nor = n;
  };
  // This face's v axis is -z, so the texture's v grows towards -z.
  AppendFaceGrid(mesh, kBoxFaces[2], half, cu, cv, flat);
  mesh.RecalculateBounds();
  return mesh;
}

// Builds the side first, then the caps with rim vertices of their own, since side and cap need
// different normals at the same place. Fewer than 3 segments are raised to 3.
Mesh Mesh::Cylinder(const CylinderDef& def) {
  Mesh mesh;
  mesh.name = def.topRadius <= 0 ? "Cone" : "Cylinder";
  const int segments = std::max(3, def.segments);
  const float h = def.height * 0.5f;
  const float slope = def.bottomRadius - def.topRadius;
  // Angles run so that the next segment lies to the right of a viewer outside, which
  // keeps the side quads counter-clockwise.
  auto ring = [&](int i, float radius, float y) {
    const float a = 2.0f * std::numbers::pi_v<float> * i / segments;
    return glm::vec3(std::cos(a) * radius, y, -std::sin(a) * radius);
  };
  auto radial = [&](int i) {
    const float a = 2.0f * std::numbers::pi_v<float> * i / segments;
    return glm::vec3(std::cos(a), 0.0f, -std::sin(a));
  };

  const auto sideBase = static_cast<std::uint32_t>(mesh.vertices.size());
  // Runs to `segments` inclusive: the first and last columns coincide, but one needs u 0 and the
  // other u 1.
  for (int i = 0; i <= segments; ++i) {
    // The normal leans by the change of radius over the height: bottom radius 1, top 0 and height
    // 1 tilt it up by 45 degrees.
    const glm::vec3 n = glm::normalize(radial(i) * def.height + glm::vec3(0, slope, 0));
    const float u = static_cast<float>(i) / segments;
    mesh.vertices.push_back({ring(i, def.bottomRadius, -h), n, {u, 0}});
    mesh.vertices.push_back({ring(i, def.topRadius, h), n, {u, 1}});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    // Bottom and top vertices alternate, so column i starts at 2 * i.
    const std::uint32_t b0 = sideBase + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    mesh.indices.insert(mesh.indices.end(), {b0, b1, t1, b0, t1, t0});
  }

  auto cap = [&](float radius, float y, bool top) {
    // The pointed end of a cone gets no cap, which would be triangles of no area.
    if (radius <= 0) return;
    const glm::vec3 n(0, top ? 1.0f : -1.0f, 0);
    const auto center = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 r = radial(i);
      mesh.vertices.push_back({ring(i, radius, y), n, {0.5f + r.x * 0.5f, 0.5f - r.z * 0.5f}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t a = center + 1 + i;
      // The modulo closes the rim without a doubled vertex: with 3 segments the last triangle
      // joins rim vertices 2 and 0.
      const std::uint32_t b = center + 1 + (i + 1) % static_cast<std::uint32_t>(segments);
      // Seen from below the rim runs the other way, so the bottom cap swaps its two rim vertices
      // to face down.
      if (top)
        mesh.indices.insert(mesh.indices.end(), {center, a, b});
      else
        mesh.indices.insert(mesh.indices.end(), {center, b, a});
    }
  };
  if (def.caps) {
    cap(def.bottomRadius, -h, false);
    cap(def.topRadius, h, true);
  }
  mesh.RecalculateBounds();
  return mesh;
}

// Lays a grid on each face of the sharp-edged box, with extra lines where the bevels go, then
// moves every grid point through `round`.
Mesh Mesh::RoundedBox(const RoundedBoxDef& def) {
  Mesh mesh;
  mesh.name = "RoundedBox";
  const glm::vec3 half = glm::max(def.size * 0.5f, glm::vec3(0.0f));
  // A radius above the smallest half-size would make `inner` negative and reverse the clamp limits
  // below. At that limit a cube becomes a sphere.
  const float radius = std::clamp(def.radius, 0.0f, std::min({half.x, half.y, half.z}));
  const int segments = std::max(1, def.segments);
  const glm::vec3 inner = half - glm::vec3(radius);
  // Each point of the outer box is pushed out from the nearest point of the inner box,
  // which rounds edges into quarter cylinders and corners into eighth spheres.
  const FaceMap round = [&](const glm::vec3& p, const glm::vec3& n, glm::vec3& pos, glm::vec3& nor) {
    // With half 2 and radius 1, the corner (2, 2, 2) has core (1, 1, 1) and moves in to about
    // 1.577 on each axis.
    const glm::vec3 core = glm::clamp(p, -inner, inner);
    const glm::vec3 d = p - core;
    // With radius 0 the point is its own core and d is zero, so the face normal is used and the
    // point stays put.
    nor = glm::length(d) > 1e-7f ? glm::normalize(d) : n;
    pos = core + nor * radius;
  };
  for (const FaceFrame& f : kBoxFaces) {
    // Two faces that meet sample their common edge at the same coordinates, so their vertices line
    // up there.
    AppendFaceGrid(mesh, f, half, BevelCoordinates(Along(f.u, half), radius, segments),
                   BevelCoordinates(Along(f.v, half), radius, segments), round);
  }
  mesh.RecalculateBounds();
  return mesh;
}

// Joins a full-height back at -z to a front edge at +z by a sloping top. Each quad has its own
// vertices, which keeps the edges hard.
Mesh Mesh::Wedge(const WedgeDef& def) {
  Mesh mesh;
  mesh.name = "Wedge";
  const glm::vec3 h = def.size * 0.5f;
  const float yb = -h.y, ytb = h.y;
  // A height of 2 with frontHeight 0.25 puts the front edge at y -0.5.
  const float ytf = -h.y + def.size.y * std::clamp(def.frontHeight, 0.0f, 1.0f);
  AppendQuad(mesh, {{-h.x, yb, -h.z}, {h.x, yb, -h.z}, {h.x, yb, h.z}, {-h.x, yb, h.z}});
  AppendQuad(mesh, {{h.x, yb, -h.z}, {-h.x, yb, -h.z}, {-h.x, ytb, -h.z}, {h.x, ytb, -h.z}});
  // With no front height this wall is left out. Two corners of each side quad then coincide, which
  // AppendQuad's normal allows for.
  if (ytf - yb > 1e-6f)
    AppendQuad(mesh, {{-h.x, yb, h.z}, {h.x, yb, h.z}, {h.x, ytf, h.z}, {-h.x, ytf, h.z}});
  AppendQuad(mesh, {{-h.x, ytf, h.z}, {h.x, ytf, h.z}, {h.x, ytb, -h.z}, {-h.x, ytb, -h.z}});
  AppendQuad(mesh, {{h.x, yb, h.z}, {h.x, yb, -h.z}, {h.x, ytb, -h.z}, {h.x, ytf, h.z}});
  AppendQuad(mesh, {{-h.x, yb, -h.z}, {-h.x, yb, h.z}, {-h.x, ytf, h.z}, {-h.x, ytb, -h.z}});
  mesh.RecalculateBounds();
  return mesh;
}

// Lays out rows of vertices from the +y pole down to the -y pole. Each row has segments + 1
// vertices, the last repeating the first so that u can end at 1. The poles are full rows too, so
// each of their vertices keeps its own u.
Mesh Mesh::Sphere(const SphereDef& def) {
  Mesh mesh;
  mesh.name = "Sphere";
  const int segments = std::max(3, def.segments);
  const int rings = std::max(2, def.rings);
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j <= rings; ++j) {
    const float phi = std::numbers::pi_v<float> * j / rings;
    for (int i = 0; i <= segments; ++i) {
      const float theta = 2.0f * std::numbers::pi_v<float> * i / segments;
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        -std::sin(phi) * std::sin(theta));
      mesh.vertices.push_back({n * def.radius, n,
                               {static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / rings}});
    }
  }
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t tl = j * columns + i, tr = tl + 1, bl = tl + columns, br = bl + 1;
      // The triangle that would collapse onto a pole is left out.
      if (j + 1 != static_cast<std::uint32_t>(rings))
        mesh.indices.insert(mesh.indices.end(), {bl, br, tr});
      // Each pole row yields one triangle per segment and the other rows two: 3 segments and 2
      // rings give 6 triangles.
      if (j != 0) mesh.indices.insert(mesh.indices.end(), {bl, tr, tl});
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace engine
