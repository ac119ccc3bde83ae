// Block vehicles of 1 to 4 blocks, laid out along local z with the head at the origin:
// each block a trigger with its own kinematic body (blocks leave the vehicle during a
// move), and a click collider on the vehicle layer spanning the whole body. The car, van or
// bus is drawn in one piece by a VehicleRenderer: a spline from the tail's back through
// every block's centre to the head's front, bending the body's meshes with the blocks.
#include "content/templates/BoardGeometry.hpp"
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"
#include "content/templates/VehicleBody.hpp"
#include "content/templates/RoofSymbols.hpp"
#include "content/templates/VehicleBodyTint.hpp"

#include "game/board/Constants.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleHead.hpp"
#include "game/vehicles/VehicleRenderer.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <string>

namespace content::templates {
namespace {

using engine::GameObject;
using engine::Vector3;
using namespace geometry;

// Spline fractions per second: every move takes about 1 / speed seconds.
constexpr float FORWARD_MOVE_SPEED = 1.1f;
// The material slot of the paint's renderer that shows the body colour.
constexpr int BODY_SLOT = 0;

// The renderer's object, with the body spline and the body under it.
engine::MeshRenderer* BuildRenderer(GameObject& root, int length) {
  GameObject* holder = GameObject::Create("VehicleRenderer", &root.transform());
  holder->AddComponent<OrvelGames::Vehicle::VehicleRenderer>();
  GameObject* splineObject = GameObject::Create("BodySpline", &holder->transform());
  engine::SplineMeshDeformer* deformer = BuildBendingBody(*splineObject, length);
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
  root.AddComponent<RoofSymbols>();
  tint->bodyMaterialIndex = BODY_SLOT;
  for (int i = 0; i < length; ++i) {
    GameObject* block = GameObject::Create("Block" + std::to_string(i), &root.transform());
    block->transform().SetLocalPosition({0.0f, 0.0f, -static_cast<float>(i)});
    const bool head = i == 0;
    block->SetTag(std::string(head ? OrvelGames::Constants::VEHICLE_HEAD_TAG
                                   : OrvelGames::Constants::VEHICLE_BONE_TAG));
    // A ball, not a box: it reaches as far along a lane as a box of side 2 * BLOCK_HALF, but
    // no further however the block turns, so a block rounding a corner inside its cell never
    // touches a barricade on that cell's edges or a vehicle in the next lane.
    auto* collider = block->AddComponent<engine::SphereCollider>();
    collider->SetIsTrigger(true);
    collider->SetCenter({0.0f, BLOCK_BOTTOM + BLOCK_HEIGHT * 0.5f, 0.0f});
    collider->SetRadius(BLOCK_HALF);
    block->AddComponent<engine::Rigidbody>();
    if (head) {
      block->AddComponent<OrvelGames::Vehicle::VehicleHead>();
    } else {
      block->AddComponent<OrvelGames::Vehicle::VehicleBone>();
    }
    vehicle->Blocks.emplace_back(&block->transform());
  }

  // The body from the head's front to the tail's back when the vehicle is straight, and its
  // cabin; the vehicle keeps them on the head block, so they turn with the head.
  GameObject* click = GameObject::Create("ClickCollider", &root.transform());
  click->SetLayer(VEHICLE_LAYER);
  const float last = static_cast<float>(length - 1);
  const auto addBox = [&](float bottom, float top, float front, float back) {
    auto* box = click->AddComponent<engine::BoxCollider>();
    // Only the pick ray looks for it: it overlaps the vehicle's own blocks all the time.
    box->SetReportsContacts(false);
    box->SetCenter({0.0f, (bottom + top) * 0.5f, (front + back) * 0.5f});
    box->SetSize({2 * BLOCK_HALF, top - bottom, front - back});
  };
  addBox(BLOCK_BOTTOM, PICK_BODY_TOP, PICK_BODY_END, -last - PICK_BODY_END);
  addBox(PICK_BODY_TOP, PICK_CABIN_TOP, PICK_CABIN_FRONT, -last - PICK_CABIN_BACK);
  vehicle->clickCollider = &click->transform();

  tint->bodies.emplace_back(BuildRenderer(root, length));
}

}  // namespace content::templates
