// Spline mesh deformer: rest binding, change detection, the rigid fit and the bend.
#include "engine/deform/SplineMeshDeformer.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include <utility>

namespace engine {
namespace {

// A bent copy of a rest mesh that no body is bending: a body that comes back to rest leaves
// its copies here, already bound, and the next body of that mesh and rest line to bend
// takes one, so bending allocates nothing once each kind of body has a copy. Binding makes
// the first copy of each kind, so that is when they are made.
struct SpareBend {
  std::weak_ptr<const Mesh> rest;
  glm::vec3 origin, forward, right, up;
  float spacing = 0.0f;
  std::size_t frames = 0;
  std::shared_ptr<Mesh> mesh;
  MeshBend bend;

  bool Fits(const Mesh* mesh, const SplineFrames& f) const {
    return rest.lock().get() == mesh && origin == f.restOrigin() && forward == f.restForward() &&
           right == f.restRight() && up == f.restUp() && spacing == f.spacing() && frames == f.frameCount();
  }
};

std::vector<SpareBend>& Spares() {
  static std::vector<SpareBend> spares;
  return spares;
}

SpareBend* FindSpare(const Mesh* rest, const SplineFrames& frames) {
  for (SpareBend& spare : Spares())
    if (spare.Fits(rest, frames)) return &spare;
  return nullptr;
}

void LeaveSpare(std::shared_ptr<const Mesh> rest, const SplineFrames& frames, std::shared_ptr<Mesh> mesh,
                MeshBend bend) {
  Spares().push_back({rest, frames.restOrigin(), frames.restForward(), frames.restRight(), frames.restUp(),
                      frames.spacing(), frames.frameCount(), std::move(mesh), std::move(bend)});
}

}  // namespace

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
  std::erase_if(Spares(), [](const SpareBend& spare) { return spare.rest.expired(); });
  for (const Part& part : parts) {
    if (FindSpare(part.rest.get(), frames) != nullptr) continue;
    auto mesh = std::make_shared<Mesh>();
    MeshBend bend;
    bend.Bind(*part.rest, frames, *mesh);
    LeaveSpare(part.rest, frames, std::move(mesh), std::move(bend));
  }
  // Room for every body's copies to come back at once, as the last bodies stop together.
  Spares().reserve(Spares().size() + parts.size());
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
  seenSpline = curve->GetInstanceID();
  seenVersion = curve->curve().Version();
  fitted = true;
  glm::vec3 position;
  glm::quat rotation;
  if (FitRigid(position, rotation)) {
    holder->SetLocalPosition(position);
    holder->SetLocalRotation(rotation);
    for (Part& part : parts) {
      if (MeshRenderer* renderer = part.renderer.Get()) renderer->SetMesh(part.rest);
      if (part.bentMesh) LeaveSpare(part.rest, frames, std::move(part.bentMesh), std::move(part.bend));
      part.bentMesh = nullptr;
    }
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
      // Only bending bodies hold a copy of their meshes, a spare one when there is one.
      if (SpareBend* spare = FindSpare(part.rest.get(), frames)) {
        part.bentMesh = std::move(spare->mesh);
        part.bend = std::move(spare->bend);
        std::swap(*spare, Spares().back());
        Spares().pop_back();
      } else {
        part.bentMesh = std::make_shared<Mesh>();
        part.bend.Bind(*part.rest, frames, *part.bentMesh);
      }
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
  if (fitted && curve->GetInstanceID() == seenSpline && curve->curve().Version() == seenVersion) return;
  curve->GetPoints(readPoints, SplineSpace::Local);
  if (fitted && readPoints == lastPoints) {
    // Another change (of the owner's matrix, say) left the local points as they were.
    seenSpline = curve->GetInstanceID();
    seenVersion = curve->curve().Version();
    return;
  }
  Deform();
}

}  // namespace engine
