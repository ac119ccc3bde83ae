// The rigged vehicle: a three-block articulated bus whose body is skinned to a chain of bones
// on its own bending spline (the body spline of the block vehicles: rear end, block centres,
// front), trailing and springing as RiggedVehicle drives it. Its own collider spans the
// body; a head piece riding the bone at the head block senses the cells and what it meets.
#include "content/templates/BoardGeometry.hpp"
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"
#include "content/templates/VehicleBody.hpp"

#include "game/board/Constants.hpp"
#include "game/vehicles/RiggedVehicle.hpp"
#include "game/vehicles/VehicleHead.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <string>

namespace content::templates {
namespace {

using engine::GameObject;
using namespace geometry;

constexpr int RIGGED_LENGTH = 3;
constexpr float FORWARD_MOVE_SPEED = 0.9f;   // spline fractions per second
constexpr float BACKWARD_MOVE_SPEED = 2.5f;  // world units per second

}  // namespace

void BuildRiggedVehicle(GameObject& root) {
  auto* vehicle = root.AddComponent<OrvelGames::Vehicle::RiggedVehicle>();
  vehicle->VehicleLength = RIGGED_LENGTH;
  vehicle->ForwardMoveSpeed = FORWARD_MOVE_SPEED;
  vehicle->BackwardMoveSpeed = BACKWARD_MOVE_SPEED;
  vehicle->IsFirstInQueue = true;
  vehicle->headBendingPointIndex = RIGGED_LENGTH;

  root.SetTag(std::string(OrvelGames::Constants::VEHICLE_BONE_TAG));
  auto* collider = root.AddComponent<engine::BoxCollider>();
  collider->SetIsTrigger(true);
  collider->SetCenter({0.0f, BLOCK_BOTTOM + BLOCK_HEIGHT * 0.5f, -static_cast<float>(RIGGED_LENGTH - 1) * 0.5f});
  collider->SetSize({2 * BLOCK_HALF, BLOCK_HEIGHT, static_cast<float>(RIGGED_LENGTH - 1) + 2 * BLOCK_HALF});
  root.AddComponent<engine::Rigidbody>();
  root.AddComponent<OrvelGames::Vehicle::VehicleBone>();

  GameObject* splineObject = GameObject::Create("BendingSpline", &root.transform());
  engine::BoneChain* chain = BuildBonedBody(*splineObject, RIGGED_LENGTH);
  vehicle->bendingSpline = chain->spline;

  // The head rides the bone at the head block's centre.
  engine::Transform* headBone = chain->NearestBone({0.0f, 0.0f, 0.0f});
  GameObject* head = GameObject::Create("Head", headBone != nullptr ? headBone : &splineObject->transform());
  head->transform().SetPosition(splineObject->transform().position());
  head->transform().SetRotation(splineObject->transform().rotation());
  head->SetTag(std::string(OrvelGames::Constants::VEHICLE_HEAD_TAG));
  auto* headCollider = head->AddComponent<engine::BoxCollider>();
  headCollider->SetIsTrigger(true);
  headCollider->SetCenter({0.0f, BLOCK_BOTTOM + BLOCK_HEIGHT * 0.5f, 0.0f});
  headCollider->SetSize({2 * BLOCK_HALF, BLOCK_HEIGHT, 2 * BLOCK_HALF});
  head->AddComponent<engine::Rigidbody>();
  head->AddComponent<OrvelGames::Vehicle::VehicleHead>();
  // A bus of its own colour: rigged vehicles pick none.
  chain->renderers.back()->SetSharedMaterials({looks::VehiclePalette()[5]});

  for (std::size_t i = 0; i < chain->spline->PointCount(); ++i) {
    GameObject* marker = GameObject::Create("DebugPoint" + std::to_string(i), &root.transform());
    marker->transform().SetLocalPosition(chain->spline->GetPoint(i, engine::SplineSpace::Local));
    vehicle->debugPoints.emplace_back(&marker->transform());
  }
}

}  // namespace content::templates
