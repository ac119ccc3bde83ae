// Mesh slicing: triangles clipped against z planes, then welded.
#include "engine/deform/MeshSlicer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float ON_PLANE = 1e-5f;  // world units: a vertex this close to a plane lies on it

struct Triangle {
  std::array<Vertex, 3> v;
};

// The point where the edge (a, b) meets the plane z = c, computed from the lower end so
// that the two triangles sharing the edge get the same bits.
Vertex Cut(const Vertex& a, const Vertex& b, float c) {
  const bool aLow = a.position.z < b.position.z ||
                    (a.position.z == b.position.z && std::memcmp(&a, &b, sizeof(Vertex)) < 0);
  const Vertex& lo = aLow ? a : b;
  const Vertex& hi = aLow ? b : a;
  const float t = (c - lo.position.z) / (hi.position.z - lo.position.z);
  Vertex out;
  out.position = lo.position + t * (hi.position - lo.position);
  out.position.z = c;
  const glm::vec3 n = lo.normal + t * (hi.normal - lo.normal);
  out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : lo.normal;
  out.uv = lo.uv + t * (hi.uv - lo.uv);
  return out;
}

bool Crosses(const Vertex& a, const Vertex& b, float plane) {
  return (a.position.z < plane - ON_PLANE && b.position.z > plane + ON_PLANE) ||
         (a.position.z > plane + ON_PLANE && b.position.z < plane - ON_PLANE);
}

// The part of a triangle between the planes z = low and z = high, walked along the
// triangle's boundary: its corners within the slab and its edges' cuts through either plane.
// A slab's bounds that are not cuts lie at the triangle's own corners.
void SlabPolygon(const Triangle& t, float low, float high, bool cutLow, bool cutHigh, std::vector<Vertex>& out) {
  out.clear();
  for (int i = 0; i < 3; ++i) {
    const Vertex& a = t.v[static_cast<std::size_t>(i)];
    const Vertex& b = t.v[static_cast<std::size_t>((i + 1) % 3)];
    const float z = a.position.z;
    if (z >= low - ON_PLANE && z <= high + ON_PLANE) out.push_back(a);
    const bool rising = a.position.z < b.position.z;
    const float planes[2] = {rising ? low : high, rising ? high : low};
    const bool cuts[2] = {rising ? cutLow : cutHigh, rising ? cutHigh : cutLow};
    for (int k = 0; k < 2; ++k)
      if (cuts[k] && Crosses(a, b, planes[k])) out.push_back(Cut(a, b, planes[k]));
  }
}

using Key = std::array<float, 8>;

}  // namespace

Mesh SliceAlongZ(const Mesh& mesh, float step) {
  if (!(step > 0.0f)) return mesh;
  Mesh out;
  out.name = mesh.name;
  std::map<Key, std::uint32_t> welded;
  std::vector<float> bounds;
  std::vector<Vertex> polygon;
  for (int part = 0; part < mesh.SubMeshCount(); ++part) {
    const SubMesh run = mesh.subMeshes.empty() ? SubMesh{0, static_cast<std::uint32_t>(mesh.indices.size())}
                                               : mesh.subMeshes[static_cast<std::size_t>(part)];
    SubMesh slicedRun{static_cast<std::uint32_t>(out.indices.size()), 0};
    for (std::uint32_t i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
      const Triangle t{{mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                        mesh.vertices[mesh.indices[i + 2]]}};
      const float lo = std::min({t.v[0].position.z, t.v[1].position.z, t.v[2].position.z});
      const float hi = std::max({t.v[0].position.z, t.v[1].position.z, t.v[2].position.z});
      // Slab bounds: the triangle's lowest corner, every plane strictly inside, its highest.
      bounds.assign(1, lo);
      for (auto k = static_cast<long>(std::floor((lo + ON_PLANE) / step)) + 1;
           static_cast<float>(k) * step < hi - ON_PLANE; ++k)
        bounds.push_back(static_cast<float>(k) * step);
      bounds.push_back(hi);
      for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        SlabPolygon(t, bounds[k], bounds[k + 1], k > 0, k + 2 < bounds.size(), polygon);
        for (std::size_t j = 1; j + 1 < polygon.size(); ++j) {
          for (const Vertex* v : {&polygon[0], &polygon[j], &polygon[j + 1]}) {
            const Key key{v->position.x, v->position.y, v->position.z, v->normal.x,
                          v->normal.y,   v->normal.z,   v->uv.x,       v->uv.y};
            const auto [at, added] = welded.try_emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back(*v);
            out.indices.push_back(at->second);
          }
        }
      }
    }
    slicedRun.indexCount = static_cast<std::uint32_t>(out.indices.size()) - slicedRun.firstIndex;
    if (!mesh.subMeshes.empty()) out.subMeshes.push_back(slicedRun);
  }
  out.RecalculateBounds();
  return out;
}

}  // namespace engine
