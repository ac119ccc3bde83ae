// Mesh bend: vertex binding by rings and the per-frame vertex loop.
#include "engine/deform/MeshBend.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

#include "engine/deform/VertexOrder.hpp"

namespace engine {

// Bends a mesh by rebuilding each vertex from offsets across a line whose frames move. Bind
// projects the vertices onto the rest line, sorts them into rings by segment and fraction, and
// stores offsets and normals in the rest axes; Apply interpolates one frame per ring and
// recombines those columns. Rings, columns and the output vertices share one order, so Apply needs
// the mesh Bind filled and frames with at least as many segments as at binding.
void MeshBend::Bind(const Mesh& rest, const SplineFrames& frames, Mesh& out) {
  const std::size_t count = rest.vertices.size();
  const auto lastSegment = static_cast<float>(frames.frameCount() >= 2 ? frames.frameCount() - 2 : 0);
  std::vector<std::uint32_t> segment(count);
  std::vector<float> along(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float u = glm::dot(rest.vertices[i].position - frames.restOrigin(), frames.restForward()) / frames.spacing();
    // With spacing 2 and five frames, a vertex at 5 has u = 2.5 and gets segment 2, fraction 0.5.
    // One at 9 gets segment 3, fraction 1.5, and one at -1 gets segment 0, fraction -0.5, so the
    // ends extrapolate.
    const float at = std::clamp(std::floor(u), 0.0f, lastSegment);
    segment[i] = static_cast<std::uint32_t>(at);
    along[i] = u - at;
  }
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return segment[a] != segment[b] ? segment[a] < segment[b] : along[a] < along[b];
  });

  CopyInVertexOrder(rest, order, out);
  out.name = rest.name + " (bent)";
  out.subMeshes.clear();
  rings.clear();
  offsetRight.resize(count);
  offsetUp.resize(count);
  normalRight.resize(count);
  normalUp.resize(count);
  normalForward.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    // Segment and fraction are still indexed by the rest mesh, the columns by the new order.
    const std::uint32_t i = order[k];
    const Vertex& v = out.vertices[k];
    const glm::vec3 d = v.position - frames.restOrigin();
    offsetRight[k] = glm::dot(d, frames.restRight());
    offsetUp[k] = glm::dot(d, frames.restUp());
    normalRight[k] = glm::dot(v.normal, frames.restRight());
    normalUp[k] = glm::dot(v.normal, frames.restUp());
    normalForward[k] = glm::dot(v.normal, frames.restForward());
    // Exact comparison is enough: vertices that differ by a rounding error get a ring of their
    // own, which costs one more frame but places them correctly.
    if (rings.empty() || rings.back().segment != segment[i] || rings.back().along != along[i])
      rings.push_back({segment[i], along[i], k, 0, 0.0f});
    Ring& ring = rings.back();
    ++ring.count;
    ring.radius = std::max(ring.radius, std::hypot(offsetRight[k], offsetUp[k]));
  }
}

void MeshBend::Apply(const SplineFrames& frames, Mesh& out) const {
  const std::vector<SplineFrames::Segment>& spans = frames.segments();
  // Without segments, or with a mesh of another vertex count, the output is left untouched.
  if (spans.empty() || out.vertices.size() != offsetRight.size()) return;
  Vertex* vertices = out.vertices.data();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Ring& ring : rings) {
    const SplineFrames::Segment& s = spans[ring.segment];
    const float f = ring.along;
    const glm::vec3 p = s.position + f * s.dPosition;
    // The interpolated axes are not normalised, so normals built from them can differ slightly
    // from unit length.
    const glm::vec3 r = s.right + f * s.dRight;
    const glm::vec3 u = s.up + f * s.dUp;
    const glm::vec3 w = s.forward + f * s.dForward;
    lo = glm::min(lo, p - ring.radius);
    hi = glm::max(hi, p + ring.radius);
    const std::uint32_t end = ring.first + ring.count;
    for (std::uint32_t i = ring.first; i < end; ++i) {
      vertices[i].position = p + offsetRight[i] * r + offsetUp[i] * u;
      vertices[i].normal = normalRight[i] * r + normalUp[i] * u + normalForward[i] * w;
    }
  }
  // The rings' reach around their centres holds every vertex: a box a little larger than
  // the tightest, for the price of one corner per ring.
  out.SetLocalBounds(Bounds::FromMinMax(lo, hi));
}

}  // namespace engine
