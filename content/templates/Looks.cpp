// Shared meshes and materials: the palette, and the shapes each look is combined from.
#include "content/templates/Looks.hpp"

#include "content/templates/BoardGeometry.hpp"

#include "engine/deform/MeshSlicer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/RenderSystem.hpp"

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
using engine::MeshDetail;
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
constexpr float BEND_SLICE = 1.0f / 3;  // world units between the cuts across a bending body
constexpr float AXLE_INSET = 0.2f;   // from the body's end to its end axle

// Detail, within the triangle budget of a full board (about 100,000 for 10 × 12 with a
// queue under every column).
constexpr float SMALL_BEVEL = 0.045f;  // world units: smaller rounded edges get one bevel step
constexpr int WHEEL_SEGMENTS = 12;     // around a wheel, about 8 pixels across at the default size
// Coarse detail, for a renderer that sets up every triangle on the CPU: a wheel that small
// still reads round with 8 sides, and small bevels are flat.
constexpr int COARSE_WHEEL_SEGMENTS = 8;

MaterialPtr MakeMaterial(const char* name, unsigned rgb, unsigned emission = 0x000000) {
  auto material = std::make_shared<Material>(name, Color::Hex(rgb));
  material->emissionColor = Color::Hex(emission);
  return material;
}

// Collects shapes placed in one mesh, each into a material slot.
class Shapes {
 public:
  explicit Shapes(MeshDetail detail = MeshDetail::Full) : detail(detail) {}

  void Add(Mesh mesh, int slot, const vec3& at, const vec3& eulerDegrees = vec3(0.0f)) {
    glm::mat4 transform = glm::translate(glm::mat4(1.0f), at);
    transform = transform * glm::mat4_cast(engine::Euler(eulerDegrees));
    parts.push_back({std::move(mesh), transform, slot});
  }
  void Box(int slot, const vec3& at, const vec3& size) { Add(Mesh::Box(size), slot, at); }
  // A thin box of paint; at coarse detail only its top, the one face a camera sees.
  void Paint(int slot, const vec3& at, const vec3& size) {
    if (detail == MeshDetail::Full) return Box(slot, at, size);
    Add(Mesh::Plane({size.x, size.z}), slot, at + vec3(0.0f, size.y * 0.5f, 0.0f));
  }
  // Edges rounded by less than SMALL_BEVEL span a pixel or two on screen: one bevel step
  // (108 triangles) looks the same as two (300). Coarse detail makes them flat (12) and
  // gives the larger ones a single step.
  void Rounded(int slot, const vec3& at, const vec3& size, float radius, int segments = 2) {
    const bool small = radius < SMALL_BEVEL;
    if (detail == MeshDetail::Coarse && small) return Box(slot, at, size);
    const int steps = small || detail == MeshDetail::Coarse ? 1 : segments;
    Add(Mesh::RoundedBox({.size = size, .radius = radius, .segments = steps}), slot, at);
  }
  // A wheel at `at`, its axle along x.
  void Wheel(int slot, const vec3& at) {
    Add(Mesh::Cylinder({.bottomRadius = WHEEL_RADIUS, .topRadius = WHEEL_RADIUS, .height = WHEEL_WIDTH,
                        .segments = detail == MeshDetail::Coarse ? COARSE_WHEEL_SEGMENTS : WHEEL_SEGMENTS}),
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
  MeshDetail detail;
  std::deque<Part> parts;
};

// `mesh` without the triangles that face straight down, and the vertices only they used.
Mesh WithoutUndersides(const Mesh& mesh) {
  Mesh out;
  out.name = mesh.name;
  std::vector<std::uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const bool down = std::all_of(mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                  mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                  [&](std::uint32_t v) { return mesh.vertices[v].normal.y < -0.99f; });
    if (down) continue;
    for (std::size_t k = i; k < i + 3; ++k) {
      std::uint32_t& to = remap[mesh.indices[k]];
      if (to == UINT32_MAX) {
        to = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back(mesh.vertices[mesh.indices[k]]);
      }
      out.indices.push_back(to);
    }
  }
  out.RecalculateBounds();
  return out;
}

template <class Make>
MeshPtr Keep(MeshPtr& slot, Make make) {
  if (!slot) slot = make();
  return slot;
}

// The body's span along z: the head block's front to the tail block's back. The ends stop
// short of the cells' edges, so neighbours in a queue stand apart.
std::pair<float, float> BodySpan(int length) {
  constexpr float END = 0.43f;
  return {END, -static_cast<float>(length - 1) - END};
}

// The cabin's span along z, and where its pillars stand: a car's cabin sits in the middle
// of its block, a longer vehicle's runs from behind the bonnet to near its back.
std::pair<float, float> CabinSpan(int length) {
  if (length <= 1) return {0.2f, -0.3f};
  return {0.1f, -static_cast<float>(length - 1) - 0.3f};
}

}  // namespace

Color GroundColor() { return Color::Hex(GROUND); }

MeshDetail CurrentMeshDetail() {
  if (!engine::Engine::Exists()) return MeshDetail::Full;
  engine::RenderSystem* render = engine::Engine::Instance().Find<engine::RenderSystem>();
  return render != nullptr ? render->quality().Current().meshDetail : MeshDetail::Full;
}

MeshPtr RoadMesh(MeshDetail detail) {
  static std::array<MeshPtr, 2> meshes;
  return Keep(meshes[static_cast<std::size_t>(detail)], [detail] {
    Shapes shapes(detail);
    shapes.Rounded(0, {0.0f, -0.03f, 0.0f}, {0.96f, 0.06f, 0.96f}, 0.03f);
    // An L of paint in each corner of the bay.
    for (const float sx : {-1.0f, 1.0f}) {
      for (const float sz : {-1.0f, 1.0f}) {
        const vec3 corner{sx * 0.36f, 0.002f, sz * 0.36f};
        shapes.Paint(1, corner + vec3(-sx * 0.06f, 0.0f, 0.0f), {0.16f, 0.006f, 0.035f});
        shapes.Paint(1, corner + vec3(0.0f, 0.0f, -sz * 0.06f), {0.035f, 0.006f, 0.16f});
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

bool Bends(VehiclePart part) { return part == VehiclePart::Paint || part == VehiclePart::Glass; }

std::vector<float> VehiclePartPlaces(VehiclePart part, int length) {
  length = std::clamp(length, 1, MAX_VEHICLE_LENGTH);
  const auto [front, back] = BodySpan(length);
  switch (part) {
    case VehiclePart::Paint:
    case VehiclePart::Glass:
      return {0.0f};
    case VehiclePart::FrontTrim:
    case VehiclePart::Headlights:
      return {front - AXLE_INSET};
    case VehiclePart::RearTrim:
    case VehiclePart::Taillights:
      return {back + AXLE_INSET};
    case VehiclePart::Axle:
      if (length >= 4) return {back + AXLE_INSET + 0.3f};
      return {};
  }
  return {};
}

MeshPtr VehiclePartMesh(VehiclePart part, int length, MeshDetail detail) {
  length = Bends(part) ? std::clamp(length, 1, MAX_VEHICLE_LENGTH) : 1;
  static std::array<std::array<std::array<MeshPtr, MAX_VEHICLE_LENGTH>, 7>, 2> meshes;
  MeshPtr& slot = meshes[static_cast<std::size_t>(detail)][static_cast<std::size_t>(part)][static_cast<std::size_t>(length - 1)];
  return Keep(slot, [part, length, detail] {
    const auto [front, back] = BodySpan(length);
    const auto [cabinFront, cabinBack] = CabinSpan(length);
    // The pieces are built round their axle: the front's 0.2 behind the body's front end,
    // the rear's 0.2 ahead of its back end.
    const float frontEnd = AXLE_INSET;
    const float backEnd = -AXLE_INSET;
    Shapes shapes(detail);
    switch (part) {
      case VehiclePart::Paint: {
        shapes.Rounded(0, {0.0f, (BODY_BOTTOM + BODY_TOP) * 0.5f, (front + back) * 0.5f},
                       {BODY_WIDTH, BODY_TOP - BODY_BOTTOM, front - back}, 0.09f);
        // The roof stops short of the cabin's ends, so windscreen and rear window show from above.
        const float roofFront = cabinFront - WINDSCREEN;
        const float roofBack = cabinBack + WINDSCREEN;
        shapes.Rounded(0, {0.0f, CABIN_TOP - ROOF_THICKNESS * 0.5f, (roofFront + roofBack) * 0.5f},
                       {CABIN_WIDTH + 0.02f, ROOF_THICKNESS, roofFront - roofBack}, 0.03f, 1);
        // Pillars between the side windows, one at each joint of the blocks.
        for (int joint = 1; joint < length; ++joint) {
          const float z = 0.5f - static_cast<float>(joint);
          shapes.Box(0, {0.0f, (BODY_TOP + CABIN_TOP) * 0.5f - 0.02f, z},
                     {CABIN_WIDTH + 0.012f, CABIN_TOP - BODY_TOP - 0.04f, 0.07f});
        }
        break;
      }
      case VehiclePart::Glass: {
        const float glassHeight = CABIN_TOP - ROOF_THICKNESS - BODY_TOP + 0.03f;
        shapes.Rounded(0, {0.0f, BODY_TOP - 0.02f + glassHeight * 0.5f, (cabinFront + cabinBack) * 0.5f},
                       {CABIN_WIDTH, glassHeight, cabinFront - cabinBack}, 0.05f, 1);
        break;
      }
      case VehiclePart::FrontTrim:
        for (const float x : {-WHEEL_X, WHEEL_X}) shapes.Wheel(0, {x, WHEEL_RADIUS, 0.0f});
        shapes.Rounded(0, {0.0f, 0.17f, frontEnd - 0.01f}, {BODY_WIDTH - 0.04f, 0.09f, 0.07f}, 0.03f, 1);
        shapes.Box(0, {0.0f, 0.29f, frontEnd}, {0.26f, 0.07f, 0.02f});
        break;
      case VehiclePart::RearTrim:
        for (const float x : {-WHEEL_X, WHEEL_X}) shapes.Wheel(0, {x, WHEEL_RADIUS, 0.0f});
        shapes.Rounded(0, {0.0f, 0.17f, backEnd + 0.01f}, {BODY_WIDTH - 0.04f, 0.09f, 0.07f}, 0.03f, 1);
        break;
      case VehiclePart::Axle:
        for (const float x : {-WHEEL_X, WHEEL_X}) shapes.Wheel(0, {x, WHEEL_RADIUS, 0.0f});
        break;
      case VehiclePart::Headlights:
        for (const float x : {-0.24f, 0.24f})
          shapes.Rounded(0, {x, 0.33f, frontEnd - 0.01f}, {0.16f, 0.08f, 0.05f}, 0.02f, 1);
        break;
      case VehiclePart::Taillights:
        for (const float x : {-0.25f, 0.25f})
          shapes.Rounded(0, {x, 0.33f, backEnd + 0.01f}, {0.14f, 0.08f, 0.05f}, 0.02f, 1);
        break;
    }
    static constexpr const char* NAMES[] = {"Paint", "Glass", "FrontTrim", "Headlights", "RearTrim", "Taillights", "Axle"};
    const MeshPtr whole = shapes.Build(fmt::format("Vehicle{}{}", length, NAMES[static_cast<int>(part)]));
    if (!Bends(part)) return whole;
    // The shell runs along the body: cut so that it bends smoothly, and without the
    // undersides, which no camera sees, to keep the bend cheap.
    return MeshPtr(std::make_shared<Mesh>(WithoutUndersides(engine::SliceAlongZ(*whole, BEND_SLICE))));
  });
}

MaterialPtr VehiclePartMaterial(VehiclePart part) {
  static const MaterialPtr trim = MakeMaterial("Trim", TRIM);
  static const MaterialPtr glass = MakeMaterial("Glass", GLASS, 0x101828);
  static const MaterialPtr headlight = MakeMaterial("Headlight", HEADLIGHT, 0x6A6030);
  static const MaterialPtr taillight = MakeMaterial("Taillight", TAILLIGHT, 0x501010);
  switch (part) {
    case VehiclePart::Paint:
      return VehiclePalette().front();
    case VehiclePart::Glass:
      return glass;
    case VehiclePart::Headlights:
      return headlight;
    case VehiclePart::Taillights:
      return taillight;
    case VehiclePart::FrontTrim:
    case VehiclePart::RearTrim:
    case VehiclePart::Axle:
      return trim;
  }
  return trim;
}

float RoofSymbolPlace(int blockIndex, int length) {
  length = std::clamp(length, 1, MAX_VEHICLE_LENGTH);
  const auto [cabinFront, cabinBack] = CabinSpan(length);
  // The part of the roof over this block, in the block's own z (its centre at 0).
  const float offset = static_cast<float>(blockIndex);
  const float front = std::min(cabinFront - WINDSCREEN + offset, 0.5f);
  const float back = std::max(cabinBack + WINDSCREEN + offset, -0.5f);
  return (front + back) * 0.5f;
}

MeshPtr RoofSymbolMesh(std::size_t colorIndex) {
  static std::array<MeshPtr, 8> meshes;
  const std::size_t symbol = colorIndex % meshes.size();
  return Keep(meshes[symbol], [symbol] {
    const vec3 at{0.0f, CABIN_TOP, 0.0f};
    constexpr float DEPTH = 0.012f;
    const auto disc = [](float radius, int segments) {
      return Mesh::Cylinder({.bottomRadius = radius, .topRadius = radius, .height = DEPTH, .segments = segments});
    };
    Shapes shapes;
    shapes.Add(disc(0.19f, 24), 0, at + vec3(0.0f, DEPTH * 0.5f, 0.0f));
    const vec3 top = at + vec3(0.0f, DEPTH * 1.5f, 0.0f);
    const auto bar = [&](float length, float yaw, const vec3& offset = vec3(0.0f)) {
      shapes.Add(Mesh::Box({length, DEPTH, 0.055f}), 1, top + offset, {0.0f, yaw, 0.0f});
    };
    switch (symbol) {
      case 0:  // circle
        shapes.Add(disc(0.1f, 20), 1, top);
        break;
      case 1:  // square
        shapes.Add(Mesh::Box({0.17f, DEPTH, 0.17f}), 1, top);
        break;
      case 2:  // triangle, pointing ahead
        shapes.Add(disc(0.13f, 3), 1, top, {0.0f, 90.0f, 0.0f});
        break;
      case 3:  // plus
        bar(0.24f, 0.0f);
        bar(0.24f, 90.0f);
        break;
      case 4:  // diamond
        shapes.Add(Mesh::Box({0.15f, DEPTH, 0.15f}), 1, top, {0.0f, 45.0f, 0.0f});
        break;
      case 5:  // two bars
        bar(0.22f, 0.0f, {0.0f, 0.0f, 0.055f});
        bar(0.22f, 0.0f, {0.0f, 0.0f, -0.055f});
        break;
      case 6:  // cross
        bar(0.24f, 45.0f);
        bar(0.24f, -45.0f);
        break;
      default:  // three dots
        for (const float x : {-0.09f, 0.0f, 0.09f}) shapes.Add(disc(0.038f, 12), 1, top + vec3(x, 0.0f, 0.0f));
        break;
    }
    return shapes.Build(fmt::format("RoofSymbol{}", symbol));
  });
}

const Materials& RoofSymbolMaterials() {
  static const Materials materials{MakeMaterial("SymbolBadge", MARKING), MakeMaterial("Symbol", TRIM)};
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
