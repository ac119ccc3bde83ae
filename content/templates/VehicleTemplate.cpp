// Block vehicles of 1 to 4 blocks, laid out along local z with the head at the origin:
// each block a trigger with its own kinematic body (blocks leave the vehicle during a
// move), and a click collider on the vehicle layer spanning the whole body. The car, van or
// bus is drawn in one piece by a VehicleRenderer: a spline from the tail's back through
// every block's centre to the head's front, bending the body's meshes with the blocks.
#include "content/templates/BoardGeometry.hpp"
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"
#include "content/templates/VehicleBodyTint.hpp"

#include "game/board/Constants.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleHead.hpp"
#include "game/vehicles/VehicleRenderer.hpp"

#include "engine/deform/SplineMeshDeformer.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"

#include <string>
#include <vector>

namespace content::templates {
namespace {

using engine::GameObject;
using engine::Vector3;
using namespace geometry;

// Spline fractions per second: every move takes about 1 / speed seconds.
constexpr float FORWARD_MOVE_SPEED = 1.1f;
// The material slot of the paint's renderer that shows the body colour.
constexpr int BODY_SLOT = 0;
// How far the spline reaches past the centres of the end blocks (world units): to the
// body's ends, so that the bumpers bend with it.
constexpr float SPLINE_END_REACH = 0.45f;

engine::MeshRenderer* AddPart(GameObject& body, looks::VehiclePart part, int length, float z) {
  static constexpr const char* NAMES[] = {"Paint", "Glass", "FrontTrim", "Headlights", "RearTrim", "Taillights", "Axle"};
  GameObject* look = GameObject::Create(NAMES[static_cast<int>(part)], &body.transform());
  look->transform().SetLocalPosition({0.0f, 0.0f, z});
  auto* renderer = look->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(looks::VehiclePartMesh(part, length));
  renderer->SetSharedMaterials({looks::VehiclePartMaterial(part)});
  renderer->castShadows = part != looks::VehiclePart::Glass && part != looks::VehiclePart::Headlights &&
                          part != looks::VehiclePart::Taillights;
  return renderer;
}

// The renderer's object: the spline through the blocks and the body it bends, its shell
// bent and its wheels and lights carried along. The paint comes last, as the vehicle paints
// its last renderer.
engine::MeshRenderer* BuildRenderer(GameObject& root, int length) {
  GameObject* holder = GameObject::Create("VehicleRenderer", &root.transform());
  holder->AddComponent<OrvelGames::Vehicle::VehicleRenderer>();
  GameObject* splineObject = GameObject::Create("BodySpline", &holder->transform());
  auto* spline = splineObject->AddComponent<engine::Spline>();
  std::vector<engine::Vector3> points{{0.0f, 0.0f, -static_cast<float>(length - 1) - SPLINE_END_REACH}};
  for (int i = length - 1; i >= 0; --i) points.emplace_back(0.0f, 0.0f, -static_cast<float>(i));
  points.emplace_back(0.0f, 0.0f, SPLINE_END_REACH);
  spline->SetPoints(points, engine::SplineSpace::Local);
  spline->Rebuild(true);

  GameObject* body = GameObject::Create("Body", &splineObject->transform());
  auto* deformer = splineObject->AddComponent<engine::SplineMeshDeformer>();
  deformer->spline = spline;
  deformer->body = &body->transform();
  using looks::VehiclePart;
  for (const VehiclePart part : {VehiclePart::FrontTrim, VehiclePart::Headlights, VehiclePart::RearTrim,
                                 VehiclePart::Taillights, VehiclePart::Axle}) {
    for (const float z : looks::VehiclePartPlaces(part, length))
      deformer->pieces.emplace_back(&AddPart(*body, part, length, z)->transform());
  }
  deformer->renderers.emplace_back(AddPart(*body, VehiclePart::Glass, length, 0.0f));
  deformer->renderers.emplace_back(AddPart(*body, VehiclePart::Paint, length, 0.0f));
  deformer->Bind();
  return deformer->renderers.back().Get();
}

}  // namespace

void BuildVehicle(GameObject& root, int length) {
  auto* vehicle = root.AddComponent<OrvelGames::Vehicle::BlockVehicle>();
  vehicle->ForwardMoveSpeed = FORWARD_MOVE_SPEED;
  vehicle->BackwardMoveSpeed = FORWARD_MOVE_SPEED;
  vehicle->VehicleLength = length;
  vehicle->customMaterials = looks::VehiclePalette();
  vehicle->vehicleBodyMaterialIndex = BODY_SLOT;

  auto* tint = root.AddComponent<VehicleBodyTint>();
  tint->bodyMaterialIndex = BODY_SLOT;
  for (int i = 0; i < length; ++i) {
    GameObject* block = GameObject::Create("Block" + std::to_string(i), &root.transform());
    block->transform().SetLocalPosition({0.0f, 0.0f, -static_cast<float>(i)});
    const bool head = i == 0;
    block->SetTag(std::string(head ? OrvelGames::Constants::VEHICLE_HEAD_TAG
                                   : OrvelGames::Constants::VEHICLE_BONE_TAG));
    auto* collider = block->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetCenter({0.0f, BLOCK_BOTTOM + BLOCK_HEIGHT * 0.5f, 0.0f});
    collider->SetSize({2 * BLOCK_HALF, BLOCK_HEIGHT, 2 * BLOCK_HALF});
    block->AddComponent<engine::Rigidbody>();
    if (head) {
      block->AddComponent<OrvelGames::Vehicle::VehicleHead>();
    } else {
      block->AddComponent<OrvelGames::Vehicle::VehicleBone>();
    }
    vehicle->Blocks.emplace_back(&block->transform());
  }

  // Spans the body from the head's front to the tail's back when the vehicle is straight;
  // the vehicle keeps it on the head block, so it turns with the head.
  GameObject* click = GameObject::Create("ClickCollider", &root.transform());
  click->SetLayer(VEHICLE_LAYER);
  auto* box = click->AddComponent<engine::BoxCollider>();
  // Only the pick ray looks for it: it overlaps the vehicle's own blocks all the time.
  box->SetReportsContacts(false);
  const float span = static_cast<float>(length - 1) + 2 * BLOCK_HALF;
  box->SetCenter({0.0f, BLOCK_BOTTOM + BLOCK_HEIGHT * 0.5f, -static_cast<float>(length - 1) * 0.5f});
  box->SetSize({2 * BLOCK_HALF, BLOCK_HEIGHT, span});
  vehicle->clickCollider = &click->transform();

  tint->bodies.emplace_back(BuildRenderer(root, length));
}

}  // namespace content::templates
