// Shared meshes and materials of the templates.
#include "content/templates/Looks.hpp"

#include "content/templates/BoardGeometry.hpp"

namespace content::looks {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;

template <class Make>
std::shared_ptr<const Mesh> Keep(std::shared_ptr<const Mesh>& slot, Make make) {
  if (!slot) slot = std::make_shared<const Mesh>(make());
  return slot;
}

std::shared_ptr<Material> MakeMaterial(const char* name, unsigned rgb) {
  return std::make_shared<Material>(name, Color::Hex(rgb));
}

}  // namespace

std::shared_ptr<const Mesh> RoadMesh() {
  static std::shared_ptr<const Mesh> mesh;
  return Keep(mesh, [] { return Mesh::Plane({0.96f, 0.96f}); });
}

std::shared_ptr<const Mesh> ObstacleMesh() {
  static std::shared_ptr<const Mesh> mesh;
  return Keep(mesh, [] {
    return Mesh::RoundedBox({.size = {2 * geometry::OBSTACLE_HALF, geometry::OBSTACLE_HEIGHT,
                                      2 * geometry::OBSTACLE_HALF},
                             .radius = 0.08f});
  });
}

std::shared_ptr<const Mesh> BarricadeMesh(bool alongX) {
  static std::shared_ptr<const Mesh> x;
  static std::shared_ptr<const Mesh> z;
  const float thick = 2 * geometry::BARRICADE_HALF_THICKNESS;
  const float length = 2 * geometry::BARRICADE_HALF_LENGTH;
  if (alongX) return Keep(x, [&] { return Mesh::Box({length, geometry::BARRICADE_HEIGHT, thick}); });
  return Keep(z, [&] { return Mesh::Box({thick, geometry::BARRICADE_HEIGHT, length}); });
}

std::shared_ptr<const Mesh> VehicleBlockMesh() {
  static std::shared_ptr<const Mesh> mesh;
  return Keep(mesh, [] {
    return Mesh::RoundedBox({.size = {2 * geometry::BLOCK_HALF, geometry::BLOCK_HEIGHT,
                                      2 * geometry::BLOCK_HALF},
                             .radius = 0.12f});
  });
}

std::shared_ptr<const Mesh> BarMesh() {
  static std::shared_ptr<const Mesh> mesh;
  return Keep(mesh, [] { return Mesh::Box({0.9f, 0.06f, 0.06f}); });
}

std::shared_ptr<Material> RoadMaterial() {
  static auto material = MakeMaterial("Road", 0x5B6270);
  return material;
}
std::shared_ptr<Material> ObstacleMaterial() {
  static auto material = MakeMaterial("Obstacle", 0x8A6F5A);
  return material;
}
std::shared_ptr<Material> BarricadeMaterial() {
  static auto material = MakeMaterial("Barricade", 0xF2B134);
  return material;
}
std::shared_ptr<Material> BarMaterial() {
  static auto material = MakeMaterial("Bar", 0xE4572E);
  return material;
}
std::shared_ptr<Material> TrimMaterial() {
  static auto material = MakeMaterial("Trim", 0x2B2D42);
  return material;
}

const std::vector<std::shared_ptr<Material>>& VehiclePalette() {
  static const std::vector<std::shared_ptr<Material>> palette = {
      MakeMaterial("BodyRed", 0xE63946),   MakeMaterial("BodyBlue", 0x457B9D),
      MakeMaterial("BodyGreen", 0x2A9D8F), MakeMaterial("BodyYellow", 0xE9C46A),
      MakeMaterial("BodyPurple", 0x7B2CBF), MakeMaterial("BodyOrange", 0xF4A261),
  };
  return palette;
}

}  // namespace content::looks
