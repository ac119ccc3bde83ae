// Spline mesh deformer: rest binding, change detection, the rigid fit and the bend.
#include "engine/deform/SplineMeshDeformer.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

void SplineMeshDeformer::Bind() {
  parts.clear();
  fitted = false;
  bent = false;
  Spline* curve = spline.Get();
  if (curve == nullptr) return;
  curve->GetPoints(restPoints, SplineSpace::Local);
  frames.Bind(curve->curve(), frameSpacing);
  for (const Ref<MeshRenderer>& ref : renderers) {
    MeshRenderer* renderer = ref.Get();
    if (renderer == nullptr || !renderer->mesh()) continue;
    parts.push_back({ref, renderer->mesh(), nullptr, {}});
  }
  restPieces.clear();
  for (const Ref<Transform>& ref : pieces)
    if (Transform* piece = ref.Get()) restPieces.push_back({ref, piece->localPosition(), piece->localRotation()});
}

std::size_t SplineMeshDeformer::bentVertexCount() const {
  std::size_t count = 0;
  if (bent)
    for (const Part& part : parts) count += part.bend.vertexCount();
  return count;
}

bool SplineMeshDeformer::FitRigid(glm::vec3& position, glm::quat& rotation) const {
  if (restPoints.size() < 2 || restPoints.size() != readPoints.size()) return false;
  const glm::vec3 restAxis = restPoints.back() - restPoints.front();
  const glm::vec3 axis = readPoints.back() - readPoints.front();
  if (glm::dot(axis, axis) < 1e-12f || glm::dot(restAxis, restAxis) < 1e-12f) return false;
  rotation = glm::rotation(glm::normalize(restAxis), glm::normalize(axis));
  position = readPoints.front() - rotation * restPoints.front();
  const float tolerance2 = rigidTolerance * rigidTolerance;
  for (std::size_t i = 0; i < restPoints.size(); ++i) {
    const glm::vec3 d = position + rotation * restPoints[i] - readPoints[i];
    if (glm::dot(d, d) > tolerance2) return false;
  }
  return true;
}

void SplineMeshDeformer::Deform() {
  Spline* curve = spline.Get();
  Transform* holder = body.Get();
  if (curve == nullptr || holder == nullptr || (parts.empty() && restPieces.empty())) return;
  curve->GetPoints(readPoints, SplineSpace::Local);
  lastPoints = readPoints;
  fitted = true;
  glm::vec3 position;
  glm::quat rotation;
  if (FitRigid(position, rotation)) {
    holder->SetLocalPosition(position);
    holder->SetLocalRotation(rotation);
    for (Part& part : parts)
      if (MeshRenderer* renderer = part.renderer.Get()) renderer->SetMesh(part.rest);
    for (const Piece& piece : restPieces) {
      if (Transform* t = piece.transform.Get()) {
        t->SetLocalPosition(piece.position);
        t->SetLocalRotation(piece.rotation);
      }
    }
    bent = false;
    return;
  }
  holder->SetLocalPosition(glm::vec3(0.0f));
  holder->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  frames.Evaluate(curve->curve(), glm::inverse(holder->localToWorldMatrix()));
  for (Part& part : parts) {
    MeshRenderer* renderer = part.renderer.Get();
    if (renderer == nullptr) continue;
    if (!part.bentMesh) {
      // Bodies that never bend keep no copy of their meshes.
      part.bentMesh = std::make_shared<Mesh>();
      part.bend.Bind(*part.rest, frames, *part.bentMesh);
    }
    part.bend.Apply(frames, *part.bentMesh);
    ++part.bentMesh->revision;
    renderer->SetMesh(part.bentMesh);
  }
  // The rest axes are the body's own, so a piece turns by the frame's rotation.
  const glm::quat restAxes = glm::quat_cast(glm::mat3(frames.restRight(), frames.restUp(), frames.restForward()));
  for (const Piece& piece : restPieces) {
    Transform* t = piece.transform.Get();
    if (t == nullptr) continue;
    glm::vec3 position;
    glm::mat3 axes;
    frames.At(piece.position, position, axes);
    t->SetLocalPosition(position);
    t->SetLocalRotation(glm::normalize(glm::quat_cast(axes) * glm::inverse(restAxes) * piece.rotation));
  }
  bent = true;
}

void SplineMeshDeformer::LateUpdate() {
  Spline* curve = spline.Get();
  if (curve == nullptr || (parts.empty() && restPieces.empty())) return;
  curve->GetPoints(readPoints, SplineSpace::Local);
  if (fitted && readPoints == lastPoints) return;
  Deform();
}

}  // namespace engine
