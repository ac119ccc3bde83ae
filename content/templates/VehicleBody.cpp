// Vehicle body: the body spline and the parts it bends or carries.
#include "content/templates/VehicleBody.hpp"

#include "content/templates/Looks.hpp"

#include "engine/render/MeshRenderer.hpp"

#include <vector>

namespace content::templates {
namespace {

using engine::GameObject;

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

}  // namespace

engine::SplineMeshDeformer* BuildBendingBody(GameObject& object, int length) {
  auto* spline = object.AddComponent<engine::Spline>();
  std::vector<engine::Vector3> points{{0.0f, 0.0f, -static_cast<float>(length - 1) - SPLINE_END_REACH}};
  for (int i = length - 1; i >= 0; --i) points.emplace_back(0.0f, 0.0f, -static_cast<float>(i));
  points.emplace_back(0.0f, 0.0f, SPLINE_END_REACH);
  spline->SetPoints(points, engine::SplineSpace::Local);
  spline->Rebuild(true);

  GameObject* body = GameObject::Create("Body", &object.transform());
  auto* deformer = object.AddComponent<engine::SplineMeshDeformer>();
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
  return deformer;
}

}  // namespace content::templates
