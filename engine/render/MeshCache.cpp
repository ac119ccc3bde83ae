// MeshCache: keyed storage and the generator shapes.
#include "engine/render/MeshCache.hpp"

#include <fmt/format.h>

#include "engine/core/Engine.hpp"

namespace engine {

// Hands out shared, read-only meshes from a string-keyed map, building each on its first request.
// The shape methods turn their parameters into a text key and pass Get a builder, so equal
// parameters give back the same object. The map's own reference keeps a mesh alive until
// ReleaseUnused drops it.
MeshCache& MeshCache::Instance() { return Engine::Instance().Get<MeshCache>(); }

// On a hit `build` is not called, so a key must spell out everything that affects the result. If
// `build` throws, nothing is stored and the next request tries again.
std::shared_ptr<const Mesh> MeshCache::Get(std::string_view key, const std::function<Mesh()>& build) {
  auto it = meshes.find(key);
  if (it == meshes.end()) it = meshes.emplace(std::string(key), std::make_shared<const Mesh>(build())).first;
  return it->second;
}

std::size_t MeshCache::ReleaseUnused() {
  // A count of 1 means the map's reference is the last one.
  return std::erase_if(meshes, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::shared_ptr<const Mesh> MeshCache::Cube() {
  return Get("Cube", [] { return Mesh::Cube(); });
}

std::shared_ptr<const Mesh> MeshCache::Box(const glm::vec3& size) {
  // Sizes 1.5, 2.5 and 0.5 give the key "Box 1.5 2.5 0.5".
  return Get(fmt::format("Box {} {} {}", size.x, size.y, size.z), [&] { return Mesh::Box(size); });
}

std::shared_ptr<const Mesh> MeshCache::Plane(const glm::vec2& size, int subdivisions) {
  return Get(fmt::format("Plane {} {} {}", size.x, size.y, subdivisions),
             [&] { return Mesh::Plane(size, subdivisions); });
}

std::shared_ptr<const Mesh> MeshCache::Cylinder(const CylinderDef& d) {
  return Get(
      fmt::format("Cylinder {} {} {} {} {}", d.bottomRadius, d.topRadius, d.height, d.segments, d.caps),
      [&] { return Mesh::Cylinder(d); });
}

std::shared_ptr<const Mesh> MeshCache::RoundedBox(const RoundedBoxDef& d) {
  return Get(fmt::format("RoundedBox {} {} {} {} {}", d.size.x, d.size.y, d.size.z, d.radius, d.segments),
             [&] { return Mesh::RoundedBox(d); });
}

std::shared_ptr<const Mesh> MeshCache::Wedge(const WedgeDef& d) {
  return Get(fmt::format("Wedge {} {} {} {}", d.size.x, d.size.y, d.size.z, d.frontHeight),
             [&] { return Mesh::Wedge(d); });
}

std::shared_ptr<const Mesh> MeshCache::Sphere(const SphereDef& d) {
  return Get(fmt::format("Sphere {} {} {}", d.radius, d.segments, d.rings), [&] { return Mesh::Sphere(d); });
}

}  // namespace engine
