// Shared meshes and materials: the palette, and the shapes each look is combined from.
#include "content/templates/Looks.hpp"

#include "content/templates/BoardGeometry.hpp"

#include "engine/math/Math.hpp"
#include "engine/render/MeshCache.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace content::looks {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using glm::vec3;

// The palette: soft ground, blue-grey asphalt, candy-coloured vehicles, red-and-white
// safety stripes.
constexpr unsigned GROUND = 0x9ED9B3;
constexpr unsigned LOT = 0xE4E9F2;
constexpr unsigned ASPHALT = 0x68728A;
constexpr unsigned MARKING = 0xF3F5FA;
constexpr unsigned PLANTER = 0xD08D5E;
constexpr unsigned BUSH = 0x4DB86E;
constexpr unsigned STRIPE_WHITE = 0xF7F7FA;
constexpr unsigned STRIPE_RED = 0xF0524F;
constexpr unsigned TRIM = 0x2F3345;
constexpr unsigned GLASS = 0x3B4C70;
constexpr unsigned HEADLIGHT = 0xFFF1B0;
constexpr unsigned TAILLIGHT = 0xFF4040;

// Vehicle body: width, height of the lower body and of the cabin (world units).
constexpr float BODY_WIDTH = 0.76f;
constexpr float BODY_BOTTOM = 0.11f;
constexpr float BODY_TOP = 0.40f;
constexpr float CABIN_WIDTH = 0.64f;
constexpr float CABIN_TOP = 0.66f;
constexpr float ROOF_THICKNESS = 0.06f;
constexpr float WHEEL_RADIUS = 0.13f;
constexpr float WHEEL_WIDTH = 0.1f;
constexpr float WHEEL_X = 0.36f;      // the tyres stand out of the body's sides
constexpr float WINDSCREEN = 0.12f;  // glass left uncovered by the roof at the cabin's ends

MaterialPtr MakeMaterial(const char* name, unsigned rgb, unsigned emission = 0x000000) {
  auto material = std::make_shared<Material>(name, Color::Hex(rgb));
  material->emissionColor = Color::Hex(emission);
  return material;
}

// Collects shapes placed in one mesh, each into a material slot.
class Shapes {
 public:
  void Add(Mesh mesh, int slot, const vec3& at, const vec3& eulerDegrees = vec3(0.0f)) {
    glm::mat4 transform = glm::translate(glm::mat4(1.0f), at);
    transform = transform * glm::mat4_cast(engine::Euler(eulerDegrees));
    parts.push_back({std::move(mesh), transform, slot});
  }
  void Box(int slot, const vec3& at, const vec3& size) { Add(Mesh::Box(size), slot, at); }
  void Rounded(int slot, const vec3& at, const vec3& size, float radius) {
    Add(Mesh::RoundedBox({.size = size, .radius = radius, .segments = 2}), slot, at);
  }
  // A wheel at `at`, its axle along x.
  void Wheel(int slot, const vec3& at) {
    Add(Mesh::Cylinder({.bottomRadius = WHEEL_RADIUS, .topRadius = WHEEL_RADIUS, .height = WHEEL_WIDTH,
                        .segments = 14}),
        slot, at, {0.0f, 0.0f, 90.0f});
  }

  MeshPtr Build(std::string name) const {
    std::vector<engine::CombinePart> combine;
    for (const Part& part : parts) combine.push_back({&part.mesh, part.transform, part.slot});
    auto mesh = std::make_shared<Mesh>(Mesh::Combine(combine));
    mesh->name = std::move(name);
    return mesh;
  }

 private:
  struct Part {
    Mesh mesh;
    glm::mat4 transform;
    int slot;
  };
  std::deque<Part> parts;
};

template <class Make>
MeshPtr Keep(MeshPtr& slot, Make make) {
  if (!slot) slot = make();
  return slot;
}

// Body span along z (front end, back end) of a block, by role. A vehicle's ends stop short
// of its cells' edges, so neighbours in a queue stand apart; inner blocks reach past the
// edge into the next block, so the body shows no seam.
std::pair<float, float> BodySpan(BlockRole role) {
  constexpr float END = 0.43f;
  constexpr float JOINT = 0.56f;
  switch (role) {
    case BlockRole::Single:
      return {END, -END};
    case BlockRole::Front:
      return {END, -JOINT};
    case BlockRole::Middle:
      return {JOINT, -JOINT};
    case BlockRole::Rear:
      return {JOINT, -END};
  }
  return {0.0f, 0.0f};
}

// Cabin span along z (front end, back end) of a block, by role: the windows and the roof.
std::pair<float, float> CabinSpan(BlockRole role) {
  switch (role) {
    case BlockRole::Single:
      return {0.2f, -0.3f};
    case BlockRole::Front:
      return {0.1f, -0.5f};
    case BlockRole::Middle:
      return {0.5f, -0.5f};
    case BlockRole::Rear:
      return {0.5f, -0.3f};
  }
  return {0.0f, 0.0f};
}

bool HasFront(BlockRole role) { return role == BlockRole::Single || role == BlockRole::Front; }
bool HasRear(BlockRole role) { return role == BlockRole::Single || role == BlockRole::Rear; }

}  // namespace

Color GroundColor() { return Color::Hex(GROUND); }

MeshPtr RoadMesh() {
  static MeshPtr mesh;
  return Keep(mesh, [] {
    Shapes shapes;
    shapes.Rounded(0, {0.0f, -0.03f, 0.0f}, {0.96f, 0.06f, 0.96f}, 0.03f);
    // An L of paint in each corner of the bay.
    for (const float sx : {-1.0f, 1.0f}) {
      for (const float sz : {-1.0f, 1.0f}) {
        const vec3 corner{sx * 0.36f, 0.002f, sz * 0.36f};
        shapes.Box(1, corner + vec3(-sx * 0.06f, 0.0f, 0.0f), {0.16f, 0.006f, 0.035f});
        shapes.Box(1, corner + vec3(0.0f, 0.0f, -sz * 0.06f), {0.035f, 0.006f, 0.16f});
      }
    }
    return shapes.Build("Road");
  });
}

const Materials& RoadMaterials() {
  static const Materials materials{MakeMaterial("Asphalt", ASPHALT), MakeMaterial("Marking", MARKING)};
  return materials;
}

const Materials& LaneMaterials() {
  static const Materials materials{RoadMaterials().front()};
  return materials;
}

MeshPtr ObstacleMesh() {
  static MeshPtr mesh;
  return Keep(mesh, [] {
    const float side = 2 * geometry::OBSTACLE_HALF;
    Shapes shapes;
    shapes.Rounded(0, {0.0f, 0.17f, 0.0f}, {side, 0.34f, side}, 0.06f);
    shapes.Add(Mesh::Sphere({.radius = 0.33f, .segments = 16, .rings = 10}), 1, {0.0f, 0.55f, 0.0f});
    shapes.Add(Mesh::Sphere({.radius = 0.22f, .segments = 12, .rings = 8}), 1, {0.2f, 0.45f, 0.17f});
    shapes.Add(Mesh::Sphere({.radius = 0.2f, .segments = 12, .rings = 8}), 1, {-0.2f, 0.43f, -0.15f});
    return shapes.Build("Obstacle");
  });
}

const Materials& ObstacleMaterials() {
  static const Materials materials{MakeMaterial("Planter", PLANTER), MakeMaterial("Bush", BUSH)};
  return materials;
}

MeshPtr BarricadeMesh() {
  static MeshPtr mesh;
  return Keep(mesh, [] {
    constexpr int STRIPES = 5;
    const float length = 2 * geometry::BARRICADE_HALF_LENGTH - 0.04f;
    const float stripe = length / STRIPES;
    Shapes shapes;
    for (int i = 0; i < STRIPES; ++i) {
      const float x = -length * 0.5f + stripe * (static_cast<float>(i) + 0.5f);
      shapes.Box(i % 2, {x, 0.44f, 0.0f}, {stripe, 0.28f, 0.07f});
    }
    for (const float x : {-0.34f, 0.34f}) {
      shapes.Box(1, {x, 0.17f, 0.0f}, {0.05f, 0.3f, 0.04f});
      shapes.Box(1, {x, 0.02f, 0.0f}, {0.1f, 0.04f, 0.2f});
    }
    return shapes.Build("Barricade");
  });
}

const Materials& BarricadeMaterials() {
  static const Materials materials{MakeMaterial("StripeWhite", STRIPE_WHITE),
                                   MakeMaterial("StripeRed", STRIPE_RED)};
  return materials;
}

MeshPtr BarrierPostMesh() {
  static MeshPtr mesh;
  return Keep(mesh, [] {
    Shapes shapes;
    shapes.Rounded(0, {0.0f, 0.04f, 0.0f}, {0.16f, 0.08f, 0.16f}, 0.03f);
    shapes.Add(Mesh::Cylinder({.bottomRadius = 0.035f, .topRadius = 0.035f, .height = 0.5f, .segments = 10}), 0,
               {0.0f, 0.3f, 0.0f});
    shapes.Rounded(0, {0.0f, 0.55f, 0.0f}, {0.12f, 0.14f, 0.12f}, 0.03f);
    return shapes.Build("BarrierPost");
  });
}

const Materials& BarrierPostMaterials() {
  static const Materials materials{MakeMaterial("Post", TRIM)};
  return materials;
}

MeshPtr BarMesh() {
  static MeshPtr mesh;
  return Keep(mesh, [] {
    constexpr int STRIPES = 6;
    constexpr float LENGTH = 0.84f;
    const float stripe = LENGTH / STRIPES;
    Shapes shapes;
    for (int i = 0; i < STRIPES; ++i) {
      const float x = LENGTH * 0.5f - stripe * (static_cast<float>(i) + 0.5f);  // red at the tip
      shapes.Box(i % 2 == 0 ? 0 : 1, {x, 0.0f, 0.0f}, {stripe, 0.055f, 0.045f});
    }
    return shapes.Build("Bar");
  });
}

const Materials& BarMaterials() { return BarricadeMaterials(); }

MeshPtr LotMesh(int width, int height) {
  const float kerb = 0.18f;  // beyond the outer tiles
  // Beyond the far row: the camera looks at the board from the queues' side, so a vehicle
  // parked in the far row is drawn past its cell, up to the height of its roof.
  const float farKerb = 0.42f;
  return engine::MeshCache::Instance().Get(fmt::format("Lot {}x{}", width, height), [&] {
    Mesh slab = Mesh::RoundedBox({.size = {static_cast<float>(width) + 2 * kerb, 0.1f,
                                           static_cast<float>(height) + kerb + farKerb},
                                  .radius = 0.08f,
                                  .segments = 2});
    for (engine::Vertex& v : slab.vertices) {
      v.position.y -= 0.07f;
      v.position.z += (farKerb - kerb) * 0.5f;
    }
    slab.RecalculateBounds();
    return slab;
  });
}

const Materials& LotMaterials() {
  static const Materials materials{MakeMaterial("Lot", LOT)};
  return materials;
}

MeshPtr GroundMesh() {
  static MeshPtr mesh;
  return Keep(mesh, [] {
    Mesh plane = Mesh::Plane({160.0f, 160.0f});
    for (engine::Vertex& v : plane.vertices) v.position.y = -0.12f;
    plane.RecalculateBounds();
    return std::make_shared<Mesh>(std::move(plane));
  });
}

const Materials& GroundMaterials() {
  static const Materials materials{MakeMaterial("Ground", GROUND)};
  return materials;
}

BlockRole RoleOf(int blockIndex, int length) {
  if (length <= 1) return BlockRole::Single;
  if (blockIndex == 0) return BlockRole::Front;
  return blockIndex == length - 1 ? BlockRole::Rear : BlockRole::Middle;
}

MeshPtr VehicleBodyMesh(BlockRole role) {
  static std::array<MeshPtr, 4> meshes;
  return Keep(meshes[static_cast<std::size_t>(role)], [role] {
    constexpr int BODY = 0;
    constexpr int TRIM_SLOT = 1;
    const auto [front, back] = BodySpan(role);
    Shapes shapes;
    shapes.Rounded(BODY, {0.0f, (BODY_BOTTOM + BODY_TOP) * 0.5f, (front + back) * 0.5f},
                   {BODY_WIDTH, BODY_TOP - BODY_BOTTOM, front - back}, 0.09f);
    const auto [cabinFront, cabinBack] = CabinSpan(role);
    // The roof stops short of the windows' ends, so windscreen and rear window show from above.
    const float roofFront = HasFront(role) || role == BlockRole::Rear ? cabinFront - WINDSCREEN : cabinFront;
    const float roofBack = HasRear(role) || role == BlockRole::Front ? cabinBack + WINDSCREEN : cabinBack;
    shapes.Rounded(BODY, {0.0f, CABIN_TOP - ROOF_THICKNESS * 0.5f, (roofFront + roofBack) * 0.5f},
                   {CABIN_WIDTH + 0.02f, ROOF_THICKNESS, roofFront - roofBack}, 0.03f);
    if (HasFront(role)) {
      for (const float x : {-WHEEL_X, WHEEL_X}) shapes.Wheel(TRIM_SLOT, {x, WHEEL_RADIUS, front - 0.2f});
      shapes.Rounded(TRIM_SLOT, {0.0f, 0.17f, front - 0.01f}, {BODY_WIDTH - 0.04f, 0.09f, 0.07f}, 0.03f);
      shapes.Box(TRIM_SLOT, {0.0f, 0.29f, front}, {0.26f, 0.07f, 0.02f});
    }
    if (HasRear(role)) {
      for (const float x : {-WHEEL_X, WHEEL_X}) shapes.Wheel(TRIM_SLOT, {x, WHEEL_RADIUS, back + 0.2f});
      shapes.Rounded(TRIM_SLOT, {0.0f, 0.17f, back + 0.01f}, {BODY_WIDTH - 0.04f, 0.09f, 0.07f}, 0.03f);
    }
    static constexpr const char* NAMES[] = {"VehicleSingle", "VehicleFront", "VehicleMiddle", "VehicleRear"};
    return shapes.Build(NAMES[static_cast<int>(role)]);
  });
}

Materials VehicleBodyMaterials() {
  static const MaterialPtr trim = MakeMaterial("Trim", TRIM);
  return {VehiclePalette().front(), trim};
}

MeshPtr VehicleDetailMesh(BlockRole role) {
  static std::array<MeshPtr, 4> meshes;
  return Keep(meshes[static_cast<std::size_t>(role)], [role] {
    constexpr int GLASS_SLOT = 0;
    const auto [front, back] = BodySpan(role);
    const auto [cabinFront, cabinBack] = CabinSpan(role);
    Shapes shapes;
    const float glassHeight = CABIN_TOP - ROOF_THICKNESS - BODY_TOP + 0.03f;
    shapes.Rounded(GLASS_SLOT, {0.0f, BODY_TOP - 0.02f + glassHeight * 0.5f, (cabinFront + cabinBack) * 0.5f},
                   {CABIN_WIDTH, glassHeight, cabinFront - cabinBack}, 0.05f);
    int slot = 1;
    if (HasFront(role)) {
      for (const float x : {-0.24f, 0.24f}) shapes.Rounded(slot, {x, 0.33f, front - 0.01f}, {0.16f, 0.08f, 0.05f}, 0.02f);
      ++slot;
    }
    if (HasRear(role)) {
      for (const float x : {-0.25f, 0.25f}) shapes.Rounded(slot, {x, 0.33f, back + 0.01f}, {0.14f, 0.08f, 0.05f}, 0.02f);
    }
    static constexpr const char* NAMES[] = {"WindowsSingle", "WindowsFront", "WindowsMiddle", "WindowsRear"};
    return shapes.Build(NAMES[static_cast<int>(role)]);
  });
}

Materials VehicleDetailMaterials(BlockRole role) {
  static const MaterialPtr glass = MakeMaterial("Glass", GLASS, 0x101828);
  static const MaterialPtr headlight = MakeMaterial("Headlight", HEADLIGHT, 0x6A6030);
  static const MaterialPtr taillight = MakeMaterial("Taillight", TAILLIGHT, 0x501010);
  Materials materials{glass};
  if (HasFront(role)) materials.push_back(headlight);
  if (HasRear(role)) materials.push_back(taillight);
  return materials;
}

const Materials& VehiclePalette() {
  static const Materials palette = {
      MakeMaterial("BodyRed", 0xFF5D5D),    MakeMaterial("BodyBlue", 0x3E8EF7),
      MakeMaterial("BodyYellow", 0xFFC23D), MakeMaterial("BodyGreen", 0x3CCB7F),
      MakeMaterial("BodyPurple", 0x9A6BFF), MakeMaterial("BodyOrange", 0xFF8C42),
      MakeMaterial("BodyPink", 0xFF6FAE),   MakeMaterial("BodyTeal", 0x22C3C9),
  };
  return palette;
}

}  // namespace content::looks
