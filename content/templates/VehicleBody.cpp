// Vehicle body: the body spline and the parts it bends or carries.
#include "content/templates/VehicleBody.hpp"

#include "content/templates/Looks.hpp"

#include "engine/render/MeshRenderer.hpp"

#include <vector>

namespace content::templates {
namespace {

using engine::GameObject;
using looks::VehiclePart;

// How far the spline reaches past the centres of the end blocks (world units): to the
// body's ends, so that the bumpers bend with it.
constexpr float SPLINE_END_REACH = 0.45f;
// Local units between the bones of a boned body: as close as the deformer's frames, so the
// skinned shell bends as smoothly as a deformed one.
constexpr float BONE_SPACING = 1.0f / 3;

constexpr VehiclePart RIGID_PARTS[] = {VehiclePart::FrontTrim, VehiclePart::Headlights, VehiclePart::RearTrim,
                                       VehiclePart::Taillights, VehiclePart::Axle};

engine::MeshRenderer* AddPart(GameObject& body, VehiclePart part, int length, float z) {
  static constexpr const char* NAMES[] = {"Paint", "Glass", "FrontTrim", "Headlights", "RearTrim", "Taillights", "Axle"};
  GameObject* look = GameObject::Create(NAMES[static_cast<int>(part)], &body.transform());
  look->transform().SetLocalPosition({0.0f, 0.0f, z});
  auto* renderer = look->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(looks::VehiclePartMesh(part, length));
  renderer->SetSharedMaterials({looks::VehiclePartMaterial(part)});
  renderer->castShadows = part != VehiclePart::Glass && part != VehiclePart::Headlights &&
                          part != VehiclePart::Taillights;
  return renderer;
}

engine::Spline* AddBodySpline(GameObject& object, int length) {
  auto* spline = object.AddComponent<engine::Spline>();
  std::vector<engine::Vector3> points{{0.0f, 0.0f, -static_cast<float>(length - 1) - SPLINE_END_REACH}};
  for (int i = length - 1; i >= 0; --i) points.emplace_back(0.0f, 0.0f, -static_cast<float>(i));
  points.emplace_back(0.0f, 0.0f, SPLINE_END_REACH);
  spline->SetPoints(points, engine::SplineSpace::Local);
  spline->Rebuild(true);
  return spline;
}

}  // namespace

engine::SplineMeshDeformer* BuildBendingBody(GameObject& object, int length) {
  engine::Spline* spline = AddBodySpline(object, length);
  GameObject* body = GameObject::Create("Body", &object.transform());
  auto* deformer = object.AddComponent<engine::SplineMeshDeformer>();
  deformer->spline = spline;
  deformer->body = &body->transform();
  for (const VehiclePart part : RIGID_PARTS) {
    for (const float z : looks::VehiclePartPlaces(part, length))
      deformer->pieces.emplace_back(&AddPart(*body, part, length, z)->transform());
  }
  deformer->renderers.emplace_back(AddPart(*body, VehiclePart::Glass, length, 0.0f));
  deformer->renderers.emplace_back(AddPart(*body, VehiclePart::Paint, length, 0.0f));
  return deformer;
}

engine::BoneChain* BuildBonedBody(GameObject& object, int length) {
  engine::Spline* spline = AddBodySpline(object, length);
  auto* chain = object.AddComponent<engine::BoneChain>();
  chain->spline = spline;
  chain->CreateBones(BONE_SPACING);
  GameObject* body = GameObject::Create("Body", &object.transform());
  chain->renderers.emplace_back(AddPart(*body, VehiclePart::Glass, length, 0.0f));
  chain->renderers.emplace_back(AddPart(*body, VehiclePart::Paint, length, 0.0f));
  chain->Bind();
  for (const VehiclePart part : RIGID_PARTS) {
    for (const float z : looks::VehiclePartPlaces(part, length)) {
      engine::Transform& piece = AddPart(*body, part, length, z)->transform();
      if (engine::Transform* bone = chain->NearestBone(piece.localPosition())) piece.SetParent(bone, true);
    }
  }
  return chain;
}

}  // namespace content::templates
