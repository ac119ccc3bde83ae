// VehicleRenderer: draws a block vehicle as one continuous body that bends with its blocks.
// It lives on a child object of a BlockVehicle, with a spline among its children whose shape
// bends the body's meshes (a mesh deformer set up by the template). At start-up it detaches
// itself, ties each spline point to the block nearest to it, and keeps its renderers hidden
// over five frames until the spline has settled on the blocks; from then on each point
// follows its block every frame with a short smoothing. It goes when its vehicle goes.
#pragma once

#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/spline/Spline.hpp"

#include <vector>

namespace OrvelGames::Vehicle {

class VehicleRenderer : public engine::Component {
 public:
  engine::Ref<BlockVehicle> vehicle;
  engine::Ref<engine::Spline> spline;
  // Per spline point: its position in its block's local space, the block, and where it
  // should be this frame (world space).
  std::vector<engine::Vector3> initialPositions;
  std::vector<engine::Ref<engine::Transform>> closestBlocks;
  std::vector<engine::Vector3> aimPositions;
  float positionFollowSmoothHigh = 100.0f;  // follow rate of the points, per second
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  void Start() override;
  void Update() override;
  // True from Start until the body's renderers are enabled, a few frames later.
  bool StartingUp() const { return startingUp; }

 private:
  engine::Routine StartUpRoutine();
  void InitializeBendingPoints();
  void UpdateBendingPointPositions();
  void ApplyBendingPointPositions();
  void EnableRenderers();
  void DisableRenderers();

  bool hadVehicle = false;
  bool startingUp = false;
  std::vector<engine::Vector3> points;  // scratch, world space
};

}  // namespace OrvelGames::Vehicle
