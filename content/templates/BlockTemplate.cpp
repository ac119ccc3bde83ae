// The board cell: road, big obstacle and four barricades as children in BlockType order,
// and a small trigger cube at the cell's centre that senses vehicle parts. Each child draws
// through a "Look" child of its own, so the looks can turn without turning the colliders.
#include "content/templates/BoardGeometry.hpp"
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"

#include "game/board/BlockController.hpp"
#include "game/board/Constants.hpp"
#include "game/board/ObstacleBase.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <string>

namespace content::templates {
namespace {

using engine::GameObject;
using engine::Vector3;
using namespace geometry;

engine::MeshRenderer* AddRenderer(GameObject& object, looks::MeshPtr mesh, const looks::Materials& materials,
                                  const engine::Quaternion& rotation = engine::kIdentityRotation) {
  GameObject* look = GameObject::Create("Look", &object.transform());
  look->transform().SetLocalRotation(rotation);
  auto* renderer = look->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterials(materials);
  renderer->isStatic = true;  // a cell's looks stay where the board put them
  return renderer;
}

// A wall on the cell's edge at `edge` (a unit vector from the centre).
void BuildBarricade(GameObject& block, const char* name, const Vector3& edge) {
  GameObject* wall = GameObject::Create(name, &block.transform());
  wall->SetTag(std::string(OrvelGames::Constants::OBSTACLE_TAG));
  wall->transform().SetLocalPosition(edge * 0.5f);
  wall->AddComponent<OrvelGames::Obstacles::Barricade>();
  const bool alongX = edge.x == 0.0f;
  auto* collider = wall->AddComponent<engine::BoxCollider>();
  collider->SetCenter({0.0f, BARRICADE_HEIGHT * 0.5f, 0.0f});
  collider->SetSize(alongX ? Vector3(2 * BARRICADE_HALF_LENGTH, BARRICADE_HEIGHT, 2 * BARRICADE_HALF_THICKNESS)
                           : Vector3(2 * BARRICADE_HALF_THICKNESS, BARRICADE_HEIGHT, 2 * BARRICADE_HALF_LENGTH));
  AddRenderer(*wall, looks::BarricadeMesh(), looks::BarricadeMaterials(),
              alongX ? engine::kIdentityRotation : engine::Euler(0.0f, 90.0f, 0.0f));
  wall->SetActive(false);
}

}  // namespace

void BuildBlock(GameObject& root) {
  root.AddComponent<OrvelGames::Grid::BlockController>();
  auto* trigger = root.AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(Vector3(2 * CELL_TRIGGER_HALF));
  trigger->SetCenter({0.0f, CELL_TRIGGER_HEIGHT, 0.0f});

  GameObject* road = GameObject::Create("Road", &root.transform());
  AddRenderer(*road, looks::RoadMesh(), looks::RoadMaterials())->castShadows = false;

  GameObject* obstacle = GameObject::Create("BigObstacle", &root.transform());
  obstacle->SetTag(std::string(OrvelGames::Constants::OBSTACLE_TAG));
  obstacle->AddComponent<OrvelGames::Obstacles::GridObstacle>();
  auto* box = obstacle->AddComponent<engine::BoxCollider>();
  box->SetCenter({0.0f, OBSTACLE_HEIGHT * 0.5f, 0.0f});
  box->SetSize({2 * OBSTACLE_HALF, OBSTACLE_HEIGHT, 2 * OBSTACLE_HALF});
  AddRenderer(*obstacle, looks::ObstacleMesh(), looks::ObstacleMaterials());
  obstacle->SetActive(false);

  BuildBarricade(root, "BarricadeRight", engine::Vectors::right);
  BuildBarricade(root, "BarricadeLeft", engine::Vectors::left);
  BuildBarricade(root, "BarricadeUp", engine::Vectors::forward);
  BuildBarricade(root, "BarricadeDown", engine::Vectors::back);
}

}  // namespace content::templates
