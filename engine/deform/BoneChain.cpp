// Bone chain: bones made and bound along the rest line, placed on the curve, meshes skinned.
#include "engine/deform/BoneChain.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/deform/SplineFrames.hpp"

namespace engine {
namespace {

// Makes meshes follow a spline through a chain of bones. Bind fixes each bone's percent on the
// curve, captures the inverse of its rest pose and gives each renderer a skinned copy of its mesh.
// From then on LateUpdate watches the spline's local points and calls Pose when they differ;
// PlaceBones fills skinMatrices, and each part's MeshSkin applies them. The arrays links, bones
// and skinMatrices share one index, so bones must not be reordered or resized after Bind.
constexpr float RIGID_TOLERANCE = 1e-4f;  // skin matrix entries this close count as one rigid motion

// Only the upper three rows are compared, as the fourth is the same in every affine matrix.
bool SameMotion(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      if (std::abs(a[c][r] - b[c][r]) > RIGID_TOLERANCE) return false;
  return true;
}

}  // namespace

void BoneChain::CreateBones(float spacing) {
  Spline* curve = spline.Get();
  if (curve == nullptr || curve->PointCount() < 2) return;
  const glm::vec3 first = curve->GetPoint(0, SplineSpace::Local);
  const glm::vec3 last = curve->GetPoint(curve->PointCount() - 1, SplineSpace::Local);
  const float length = glm::distance(first, last);
  // A length of 10 with spacing 3 gives ceil(3.33) + 1 = 5 bones, 2.5 apart. The lower limit on
  // spacing avoids a division by zero.
  const auto count = std::max<std::size_t>(2, static_cast<std::size_t>(std::ceil(length / std::max(spacing, 1e-3f))) + 1);
  bones.clear();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject* bone = GameObject::Create("Bone" + std::to_string(i), &curve->transform());
    const float f = static_cast<float>(i) / static_cast<float>(count - 1);
    bone->transform().SetLocalPosition(first + f * (last - first));
    bones.emplace_back(&bone->transform());
  }
}

// Signed distance in local units: points behind the first spline point come out negative.
float BoneChain::AlongRestLine(const glm::vec3& restPoint) const {
  return glm::dot(restPoint - restOrigin, restForward);
}

void BoneChain::Bind() {
  // Cleared before the early returns, so a Bind that gives up leaves links empty and both Pose and
  // LateUpdate idle.
  links.clear();
  parts.clear();
  posed = false;
  bent = false;
  Spline* curve = spline.Get();
  if (curve == nullptr || curve->PointCount() < 2) return;
  curve->GetPoints(lastPoints, SplineSpace::Local);
  restOrigin = lastPoints.front();
  const float length = glm::distance(lastPoints.back(), restOrigin);
  if (length < 1e-6f) return;
  restForward = (lastPoints.back() - restOrigin) / length;
  const float curveLength = static_cast<float>(curve->CalculateLength());
  // Converts places on the rest line to curve distances: a local length of 5 on a curve of length
  // 10 gives 2, so a bone at 1.5 lies at distance 3.
  const float worldPerLocal = curveLength / length;

  // Bones in order along the line, each at the percent of its rest distance.
  std::erase_if(bones, [](const Ref<Transform>& bone) { return bone.Get() == nullptr; });
  std::vector<std::pair<float, Ref<Transform>>> ordered;
  for (const Ref<Transform>& bone : bones) ordered.emplace_back(AlongRestLine(bone->localPosition()), bone);
  // The weighting below searches links by binary search and needs this order. Bones at the same
  // place keep their listed order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  bones.clear();
  for (const auto& [along, bone] : ordered) {
    bones.push_back(bone);
    // A bone beyond an end is placed at the end of the curve, while its unclamped place still
    // counts for the weights.
    const float distance = std::clamp(along * worldPerLocal, 0.0f, curveLength);
    links.push_back({along, distance, curve->Travel(0.0, distance), glm::mat4(1.0f)});
  }
  if (links.empty()) return;
  skinMatrices.resize(links.size());
  // Every inverseRest is still the identity, so this pass leaves the plain rest poses in
  // skinMatrices for the next line to invert. From then on an unchanged curve yields identity
  // matrices.
  PlaceBones();
  for (std::size_t b = 0; b < links.size(); ++b) links[b].inverseRest = glm::inverse(skinMatrices[b]);

  std::vector<BoneWeights> weights;
  for (const Ref<MeshRenderer>& ref : renderers) {
    MeshRenderer* renderer = ref.Get();
    if (renderer == nullptr || !renderer->mesh()) continue;
    const Mesh& rest = *renderer->mesh();
    weights.clear();
    for (const Vertex& v : rest.vertices) {
      const float u = AlongRestLine(v.position);
      // Finds the first bone beyond the vertex. With bones at 0, 2 and 4, a vertex at 2.5 gets
      // bones 1 and 2 with weights 0.75 and 0.25; one at -1 goes wholly to bone 0, one at 4 wholly
      // to bone 2.
      const auto next = std::upper_bound(links.begin(), links.end(), u,
                                         [](float at, const Link& link) { return at < link.along; });
      if (next == links.begin() || next == links.end()) {
        const auto end = static_cast<std::uint16_t>(next == links.begin() ? 0 : links.size() - 1);
        weights.push_back({end, end, 1.0f});
        continue;
      }
      const auto k = static_cast<std::uint16_t>(next - links.begin() - 1);
      const float span = next->along - links[k].along;
      const float f = span > 0.0f ? (u - links[k].along) / span : 0.0f;
      weights.push_back({k, static_cast<std::uint16_t>(k + 1), 1.0f - f});
    }
    Part& part = parts.emplace_back(Part{ref, std::make_shared<Mesh>(), {}});
    // Must run before SetMesh, because rest refers to the mesh the renderer holds until then.
    part.skin.Bind(rest, weights, *part.skinned);
    renderer->SetMesh(part.skinned);
  }
  posed = true;
}

void BoneChain::PlaceBones() {
  const SplineCurve& curve = spline->curve();
  // The curve is evaluated in world space, while bones and skin matrices work in the local space
  // of the spline's object.
  const glm::mat4 worldToLocal = glm::inverse(curve.OwnerMatrix());
  const glm::mat3 turn(worldToLocal);
  glm::vec3 ahead = restForward;  // kept where coincident points stall the curve
  bent = false;
  for (std::size_t b = 0; b < links.size(); ++b) {
    glm::vec3 velocity;
    const glm::vec3 position = glm::vec3(worldToLocal * glm::vec4(curve.EvaluateExact(links[b].percent, velocity), 1.0f));
    velocity = turn * velocity;
    // Below a speed of 1e-6 the direction is unreliable, so the previous bone's direction carries
    // over.
    if (glm::dot(velocity, velocity) > 1e-12f) ahead = glm::normalize(velocity);
    const glm::mat3 axes = LevelFrame(ahead, glm::vec3(0.0f, 1.0f, 0.0f));
    // A destroyed bone is only skipped as an object; its matrix is still computed, so the mesh
    // keeps its shape.
    if (Transform* bone = bones[b].Get()) {
      bone->SetLocalPosition(position);
      bone->SetLocalRotation(glm::quat_cast(axes));
    }
    glm::mat4 pose(axes);
    pose[3] = glm::vec4(position, 1.0f);
    // Takes a rest vertex into the bone's rest frame, then out through its current pose.
    skinMatrices[b] = pose * links[b].inverseRest;
    // If the whole chain moved as one piece, every matrix equals the first and the chain does not
    // count as bent.
    bent = bent || !SameMotion(skinMatrices[b], skinMatrices[0]);
  }
}

void BoneChain::Pose() {
  if (spline.Get() == nullptr || links.empty()) return;
  PlaceBones();
  for (Part& part : parts) {
    part.skin.Apply(skinMatrices, *part.skinned);
    ++part.skinned->revision;
    // Setting it again drops the renderer's cached bounds.
    if (MeshRenderer* renderer = part.renderer.Get()) renderer->SetMesh(part.skinned);
  }
}

Transform* BoneChain::NearestBone(const glm::vec3& restPoint) const {
  const float u = AlongRestLine(restPoint);
  Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (std::size_t b = 0; b < links.size(); ++b) {
    // The strict comparison gives a tie to the rearmost bone. The result is null if the nearest
    // bone has been destroyed.
    if (std::abs(links[b].along - u) < best) {
      best = std::abs(links[b].along - u);
      nearest = bones[b].Get();
    }
  }
  return nearest;
}

std::size_t BoneChain::skinnedVertexCount() const {
  std::size_t count = 0;
  for (const Part& part : parts) count += part.skin.vertexCount();
  return count;
}

void BoneChain::LateUpdate() {
  Spline* curve = spline.Get();
  if (curve == nullptr || links.empty()) return;
  curve->GetPoints(readPoints, SplineSpace::Local);
  // Only local points are compared, and exactly; a change that leaves them equal needs a direct
  // call to Pose.
  if (posed && readPoints == lastPoints) return;
  lastPoints = readPoints;
  posed = true;
  Pose();
}

}  // namespace engine
