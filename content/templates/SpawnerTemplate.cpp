// The queue spawner: it stands where the front vehicle's head waits (row -1); its entrance
// barrier sits on the edge towards row 0, a bar pivoting at the right of the lane that swings up when it opens.
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"

#include "game/vehicles/EntranceBarrier.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/render/MeshRenderer.hpp"

namespace content::templates {

using engine::GameObject;

void BuildVehicleSpawner(GameObject& root) {
  root.AddComponent<OrvelGames::Vehicle::VehicleSpawner>();

  GameObject* gate = GameObject::Create("EntranceBarrier", &root.transform());
  gate->transform().SetLocalPosition({0.0f, 0.0f, 0.5f});
  auto* barrier = gate->AddComponent<OrvelGames::Vehicle::EntranceBarrier>();

  GameObject* pivot = GameObject::Create("Bar", &gate->transform());
  pivot->transform().SetLocalPosition({0.45f, 0.55f, 0.0f});
  GameObject* look = GameObject::Create("BarLook", &pivot->transform());
  look->transform().SetLocalPosition({-0.45f, 0.0f, 0.0f});
  auto* renderer = look->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(looks::BarMesh());
  renderer->SetMaterials({looks::BarMaterial()});
  barrier->bar = &pivot->transform();
}

}  // namespace content::templates
