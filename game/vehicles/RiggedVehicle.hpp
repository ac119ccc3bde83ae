// RiggedVehicle: the second vehicle kind, bent along a spline of its own. The bending
// spline's points (rear end first, the head at headBendingPointIndex, the tip last) are
// pulled towards aim positions on the move's spline, and the root follows its own aim with
// a delay, so the body trails and swings softly. A forward move compresses the rear end for a
// moment and lets it spring back; a backward move slides the whole vehicle in a straight
// line with a short squash. Contacts with other vehicles have no effect. The move resolution
// builds no actions for this kind: RiggedVehicleActions makes them.
#pragma once

#include "game/vehicles/VehicleBase.hpp"

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/tween/Tween.hpp"

#include <vector>

namespace OrvelGames::Vehicle {

class RiggedVehicle : public VehicleBase {
 public:
  RiggedVehicle() { VehicleLength = 1; }

  float delayedFollowSpeed = 5.0f;        // per second: the root's follow of its aim
  float bendingPointsFollowSpeed = 5.0f;  // per second: each bending point's follow of its aim
  engine::Ref<engine::Spline> bendingSpline;
  std::vector<engine::Ref<engine::Transform>> debugPoints;
  std::int32_t headBendingPointIndex = 1;
  float headTipDistance = 0.0f;
  // For each bending point, its distance behind the head point along world z (negative: ahead).
  std::vector<float> bendingPointDistances;
  engine::SplineSample headSplineSample;
  engine::Vector3 aimPosition{0.0f};
  engine::Quaternion aimRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<engine::Vector3> bendingAimPositions;
  std::vector<engine::Vector3> bendingPreMoveAimPositions;
  engine::Vector3 preMoveAimPosition{0.0f};
  engine::Quaternion preMoveAimRotation{1.0f, 0.0f, 0.0f, 0.0f};
  double preMoveProgress = 0.0;
  float endPointSpringAmount = 0.5f;  // world units the rear end is pulled in when a forward move starts
  float endPointSpringTime = 0.25f;   // seconds for it to spring back
  float scaleSpringAmount = 0.1f;     // depth of a backward move's squash along local z
  float scaleSpringTime = 0.1f;       // seconds for each half of the squash
  float bendingPointsStraightErrorMargin = 0.1f;
  float endPointInitialDistance = 0.0f;
  engine::Ref<engine::Collider> collisionCollider;

  engine::Vector3 EndPoint() const;
  engine::Vector3 TipPoint() const;
  // The bending aims lie on one row or one column, within the margin.
  bool AreBendingPointsStraight() const;
  bool isFollowing() const { return isFollowingSpline; }
  // The root and every bending point are at their aims.
  bool IsAtRest() const;

  void Start() override;
  void Update() override;
  void ExecuteAction(std::shared_ptr<VehicleAction> vehicleAction, OnExecuteCompleteCallback callback) override;
  void SetProgress(double newProgress) override;
  void OnCollidedWithObstacle(Obstacles::ObstacleBase* obstacle) override;
  void OnCollidedWithAnotherVehicle(VehicleBase*) override {}

 private:
  engine::Routine ExecuteActionRoutine(std::shared_ptr<VehicleAction> action, OnExecuteCompleteCallback callback);
  engine::Routine MovingForwardRoutine();
  engine::Routine MovingBackwardRoutine();
  engine::Routine RewindWhenGoingForward();
  engine::Routine _OnCollidedWithObstacleRoutine();
  // The root and the bending points trail their aims: a move's end lets them arrive (up to
  // a limit), or the vehicle would stop short of its cell.
  engine::Routine SettleRoutine();
  engine::Tween ProgressTween(double target);
  float endPointDistance() const { return bendingPointDistances.empty() ? 0.0f : bendingPointDistances[0]; }
  void SetEndPointDistance(float value);
  engine::Spline* ActionSpline() const;

  engine::Tween moveTween;
  engine::Tween scaleTween;
  bool isFollowingSpline = false;
  bool isGoingBackwards = false;
  engine::RoutineHandle moveRoutine;
  bool justCollidedWithObstacle = false;
  std::vector<engine::Vector3> points;  // scratch, world space
};

}  // namespace OrvelGames::Vehicle
