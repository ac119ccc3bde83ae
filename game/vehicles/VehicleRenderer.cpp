// Vehicle renderer: the five-frame start-up and the per-frame follow of the blocks.
#include "game/vehicles/VehicleRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

namespace OrvelGames::Vehicle {

// Bends a vehicle's body after its blocks. Start-up ties each spline point to its nearest block
// and hides the meshes until the curve has been rebuilt, while Update turns the block poses into
// aims and eases the points towards them. The body is detached from the vehicle, so it follows
// through these aims alone and destroys itself once the vehicle is gone.
void VehicleRenderer::Start() { StartRoutine(StartUpRoutine()); }

engine::Routine VehicleRenderer::StartUpRoutine() {
  startingUp = true;
  renderers.clear();
  for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
    renderers.emplace_back(renderer);
  DisableRenderers();
  // Looked up before the detach below, after which the vehicle is no longer a parent.
  vehicle = GetComponentInParent<BlockVehicle>();
  spline = GetComponentInChildren<engine::Spline>(true);
  // The vehicle may have been placed since the spline last took its transform's pose.
  if (engine::Spline* curve = spline.Get()) curve->ResampleTransform();
  // Tells a vehicle that has been destroyed from one that was never there; only the first ends the
  // body.
  hadVehicle = vehicle.Get() != nullptr;
  transform().SetParent(nullptr, true);
  InitializeBendingPoints();
  co_await engine::WaitForEndOfFrame{};
  UpdateBendingPointPositions();
  ApplyBendingPointPositions();
  co_await engine::WaitForEndOfFrame{};
  if (engine::Spline* curve = spline.Get()) {
    curve->ResampleTransform();
    curve->Rebuild(true);
  }
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  EnableRenderers();
  startingUp = false;
}

void VehicleRenderer::Update() {
  // Detached from its vehicle, the body would stay behind when the vehicle is destroyed.
  if (hadVehicle && vehicle.Get() == nullptr) {
    engine::Destroy(&gameObject());
    return;
  }
  UpdateBendingPointPositions();
  ApplyBendingPointPositions();
}

void VehicleRenderer::InitializeBendingPoints() {
  initialPositions.clear();
  closestBlocks.clear();
  BlockVehicle* owner = vehicle.Get();
  engine::Spline* curve = spline.Get();
  if (owner == nullptr || curve == nullptr || owner->Blocks.empty()) return;
  std::vector<engine::Ref<engine::Transform>> blocks;
  for (const engine::Vector3& point : curve->GetPoints(engine::SplineSpace::World)) {
    blocks = owner->Blocks;
    // Squared distances give the same order without a square root; on a tie the block listed first
    // in Blocks wins.
    std::stable_sort(blocks.begin(), blocks.end(), [&point](const auto& a, const auto& b) {
      const engine::Vector3 da = a->position() - point;
      const engine::Vector3 db = b->position() - point;
      return glm::dot(da, da) < glm::dot(db, db);
    });
    engine::Transform* nearest = blocks.front().Get();
    // Kept in the block's local space, so TransformPoint later gives the point's place for the
    // block's current pose.
    initialPositions.push_back(nearest->InverseTransformPoint(point));
    closestBlocks.emplace_back(nearest);
  }
  aimPositions = initialPositions;
}

void VehicleRenderer::UpdateBendingPointPositions() {
  engine::Spline* curve = spline.Get();
  if (curve == nullptr) return;
  const std::size_t count = std::min({curve->PointCount(), closestBlocks.size(), aimPositions.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Transform* block = closestBlocks[i].Get();
    // A missing block ends the loop: this point and those after it keep their last aims.
    if (block == nullptr) break;
    aimPositions[i] = block->TransformPoint(initialPositions[i]);
  }
}

void VehicleRenderer::ApplyBendingPointPositions() {
  engine::Spline* curve = spline.Get();
  if (curve == nullptr || aimPositions.empty()) return;
  curve->GetPoints(points, engine::SplineSpace::World);
  const float t = std::clamp(engine::Time::deltaTime() * positionFollowSmoothHigh, 0.0f, 1.0f);
  bool moved = false;
  const std::size_t count = std::min(points.size(), aimPositions.size());
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Vector3 d = aimPositions[i] - points[i];
    // The limit is a squared length: points within 0.00001 units of their aims are left alone, and
    // if none moves the spline is not written.
    if (glm::dot(d, d) < 1e-10f) continue;
    points[i] += d * t;
    moved = true;
  }
  if (moved) curve->WriteBack(points);
}

void VehicleRenderer::EnableRenderers() {
  for (const auto& renderer : renderers)
    if (renderer) renderer->SetEnabled(true);
}

void VehicleRenderer::DisableRenderers() {
  for (const auto& renderer : renderers)
    if (renderer) renderer->SetEnabled(false);
}

}  // namespace OrvelGames::Vehicle
