// BlockVehicle: the vehicle kind the levels use. Its body is a chain of block transforms,
// head first, laid out along local z. During a move the blocks leave the vehicle and each
// rides the move's curve at its own distance behind the head, so a turning vehicle bends
// around the corner like a train; at the end the body straightens out or, when it cannot,
// drives back to where it started. Contacts stop the move and put the vehicle on a cell.
#pragma once

#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/tween/Tween.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvelGames::Vehicle {

class BlockVehicle : public VehicleBase {
 public:
  // Body blocks, head first.
  std::vector<engine::Ref<engine::Transform>> Blocks;
  // Tolerance of the straightness test (world units).
  float straightPoseErrorMargin = 0.25f;
  // Body colours, one of which is picked when the vehicle is created.
  std::vector<std::shared_ptr<engine::Material>> customMaterials;
  std::int32_t vehicleBodyMaterialIndex = 0;

  // Paints the body with customMaterials[index] (modulo their count); the queue picks
  // colours so that neighbours differ.
  void SetBodyColor(std::size_t index);
  // The index into customMaterials of the body's colour.
  std::size_t BodyColorIndex() const { return bodyColorIndex; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void ResetPositionToLastGrid() override { VehicleBase::ResetPositionToLastGrid(); }
  void ExecuteAction(std::shared_ptr<VehicleAction> vehicleAction,
                     OnExecuteCompleteCallback callback) override;
  void SetProgress(double newProgress) override;
  void OnCollidedWithObstacle(Obstacles::ObstacleBase* obstacle) override;
  void OnCollidedWithAnotherVehicle(VehicleBase* vehicle) override;

  bool IsWhollyInsidePlayground() const override;
  bool IsInStraightPose() const;
  float HeadTipDistance() const { return headTipDistance; }

 private:
  engine::Routine ExecuteActionRoutine(std::shared_ptr<VehicleAction> action,
                                       OnExecuteCompleteCallback callback);
  engine::Routine MovingForwardRoutine();
  engine::Routine MovingBackwardRoutine();
  engine::Routine RewindWhenGoingForwardRoutine();
  engine::Routine ResetPoseToPreMoveRoutine();
  engine::Routine FixPoseRoutine();
  engine::Routine _OnCollidedWithObstacleRoutine();
  engine::Routine _OnCollidedWithAnotherVehicleRoutine();

  void CachePreMovePose();
  void StopMovingRoutines();
  void UnparentBlocks();
  void ParentBlocks();
  void ShakeVehicle();
  void FixClickCollider();
  void InitializeBlocks();
  void AssignRandomColorMaterial();
  // A progress tween from the current progress to `target` at ForwardMoveSpeed.
  engine::Tween ProgressTween(double target);
  engine::Spline* ActionSpline() const;
  // Where a collision snaps the vehicle: its head cell, or one unit behind row 0 of its
  // column while the head is still in the queue row.
  engine::Vector3 SnapTarget() const;
  // When a turn was stopped while the straight body still lies along its old lane, the old
  // heading comes back.
  void KeepHeadingOfStraightBody();
  // Starts the snap of a straight vehicle onto its head cell (in moveTween), squared up on
  // its heading with its blocks back in formation.
  void SnapToHeadCell();

  std::size_t bodyColorIndex = 0;
  std::vector<engine::Vector3> initialBlockPositions;
  engine::Tween moveTween;
  engine::RoutineHandle moveRoutine;
  engine::RoutineHandle subMoveRoutine;
  std::vector<float> blockDistances;  // along the body from the head, one per block
  std::vector<double> blockPercents;  // where the blocks behind the head stand on the curve
  float headTipDistance = 0.0f;
  double preMoveProgress = 0.0;
  std::vector<engine::Vector3> preMovePositions;
  std::vector<engine::Vector3> preMoveRotations;
  Input::Direction preMoveDirection = Input::Direction::Up;
  // The forward move's pose fix or rewind is under way: contacts no longer change the move.
  bool isClosingMove = false;
  // The running shake of an idle vehicle that was hit.
  engine::Tween shakeTween;
  // Change stamps of the head and the click collider when the collider last took the
  // head's pose (0: never).
  std::uint64_t fixedHeadStamp = 0;
  std::uint64_t fixedClickStamp = 0;
};

}  // namespace OrvelGames::Vehicle
