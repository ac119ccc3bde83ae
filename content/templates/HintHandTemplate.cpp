// The hint hand: the glove look, drawn without shadows so it reads as a pointer over the board.
#include "content/templates/Looks.hpp"
#include "content/templates/Templates.hpp"

#include "engine/render/MeshRenderer.hpp"

namespace content::templates {

void BuildHintHand(engine::GameObject& root) {
  // Twice life size next to the vehicles: it has to read at a glance on a phone.
  root.transform().SetLocalScale(engine::Vector3(2.0f));
  engine::GameObject* look = engine::GameObject::Create("Look", &root.transform());
  auto* renderer = look->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(looks::HintHandMesh());
  renderer->SetSharedMaterials(looks::HintHandMaterials());
  renderer->castShadows = false;
}

}  // namespace content::templates
