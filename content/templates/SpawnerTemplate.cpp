// The queue spawner: it stands where the front vehicle's head waits (row -1); its entrance
// barrier sits just short of the edge towards row 0, a striped bar pivoting on a post at the right of
// the lane that swings up when it opens. An asphalt lane runs down under the queue.
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"

#include "game/vehicles/EntranceBarrier.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/render/MeshRenderer.hpp"

namespace content::templates {
namespace {

using engine::GameObject;

constexpr float LANE_LENGTH = 4.5f;  // cells of lane drawn below the board
constexpr float PIVOT_HEIGHT = 0.55f;
// The gate stands this far back from the edge towards row 0 (world units): the camera looks
// down past it, so a bar on the edge itself would be drawn across the rear of a vehicle
// parked in row 0.
constexpr float GATE_SETBACK = 0.15f;

engine::MeshRenderer* AddLook(GameObject& object, const char* name, looks::MeshPtr mesh,
                              const looks::Materials& materials) {
  GameObject* look = GameObject::Create(name, &object.transform());
  auto* renderer = look->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  renderer->SetSharedMaterials(materials);
  return renderer;
}

}  // namespace

void BuildVehicleSpawner(GameObject& root) {
  root.AddComponent<OrvelGames::Vehicle::VehicleSpawner>();

  GameObject* gate = GameObject::Create("EntranceBarrier", &root.transform());
  gate->transform().SetLocalPosition({0.0f, 0.0f, 0.5f - GATE_SETBACK});
  auto* barrier = gate->AddComponent<OrvelGames::Vehicle::EntranceBarrier>();

  GameObject* pivot = GameObject::Create("Bar", &gate->transform());
  pivot->transform().SetLocalPosition({0.45f, PIVOT_HEIGHT, 0.0f});
  AddLook(*pivot, "BarLook", looks::BarMesh(), looks::BarMaterials())
      ->transform()
      .SetLocalPosition({-0.45f, 0.0f, 0.0f});
  barrier->bar = &pivot->transform();

  engine::MeshRenderer* post = AddLook(*gate, "Post", looks::BarrierPostMesh(), looks::BarrierPostMaterials());
  post->transform().SetLocalPosition({0.47f, 0.0f, 0.0f});
  post->isStatic = true;  // only the bar swings

  // The road tile stretched along the lane and deepened down to the ground, without its marks.
  engine::MeshRenderer* lane = AddLook(root, "Lane", looks::RoadMesh(), looks::LaneMaterials());
  lane->castShadows = false;
  lane->isStatic = true;
  lane->transform().SetLocalPosition({0.0f, 0.0f, 0.5f - LANE_LENGTH * 0.5f});
  lane->transform().SetLocalScale({1.0f, 2.0f, LANE_LENGTH / 0.96f});
}

}  // namespace content::templates
