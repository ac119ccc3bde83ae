// Rigged vehicle: the trailing follow, the bending aims along the move's spline, the forward
// move with its rear-end spring, the backward slide with its squash, and obstacle contacts.
#include "game/vehicles/RiggedVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace OrvelGames::Vehicle {
namespace {

using engine::Ease;
using engine::TweenDef;
using engine::Tweens;
using engine::Vector3;

// Drives a vehicle whose body is bent by its own spline: a move sets aims, and Update eases the
// root and the bending points towards them. ExecuteAction starts a routine that awaits the forward
// or backward move and then calls the completion callback. Going forward, tweened progress passes
// through SetProgress, which recomputes the aims on the move's spline. Going backward, the root is
// tweened directly and the body rides along. An obstacle contact stops the move routine and snaps
// the root to the head's cell. Start must run first, because it measures the distances that place
// the bending aims.
constexpr float SNAP_TIME = 0.5f;     // seconds: snap onto the head cell after a contact
constexpr float SETTLE_TIME = 0.5f;   // seconds the body follows after a rewind
constexpr float SETTLE_LIMIT = 1.5f;  // seconds a move's end waits at most for the body to settle
constexpr float AT_REST = 1e-3f;      // world units from its aims at which the body has settled

void SetColliderEnabled(const engine::Ref<engine::Collider>& collider, bool value) {
  if (engine::Collider* c = collider.Get()) c->SetEnabled(value);
}

}  // namespace

Vector3 RiggedVehicle::EndPoint() const {
  const engine::Spline* spline = bendingSpline.Get();
  return spline == nullptr || spline->PointCount() == 0 ? transform().position() : spline->GetPoint(0);
}

Vector3 RiggedVehicle::TipPoint() const {
  const engine::Spline* spline = bendingSpline.Get();
  return spline == nullptr || spline->PointCount() == 0 ? transform().position()
                                                        : spline->GetPoint(spline->PointCount() - 1);
}

void RiggedVehicle::SetEndPointDistance(float value) {
  if (!bendingPointDistances.empty()) bendingPointDistances[0] = value;
}

engine::Spline* RiggedVehicle::ActionSpline() const {
  return LastAction == nullptr ? nullptr : LastAction->Spline.Get();
}

void RiggedVehicle::Start() {
  VehicleBase::Start();
  bendingPointDistances.clear();
  bendingAimPositions.clear();
  if (engine::Spline* spline = bendingSpline.Get(); spline != nullptr && spline->PointCount() > 0) {
    spline->ResampleTransform();
    const std::vector<Vector3> start = spline->GetPoints(engine::SplineSpace::World);
    // The index is clamped to the points that exist: with three points, -1 becomes 0 and 5 becomes
    // 2.
    const std::size_t head = std::min(static_cast<std::size_t>(std::max(headBendingPointIndex, 0)), start.size() - 1);
    // Measured along world z: the vehicle faces +z (heading up) when it starts.
    for (const Vector3& point : start) {
      // With the head at z 0, a rear end at -1 and a tip at 0.4 give distances 1, 0 and -0.4, so
      // headTipDistance becomes 0.4 and endPointInitialDistance 1.
      bendingPointDistances.push_back(start[head].z - point.z);
      bendingAimPositions.push_back(point);
    }
    headTipDistance = std::abs(bendingPointDistances.back());
    endPointInitialDistance = bendingPointDistances.front();
  }
  aimPosition = transform().position();
  aimRotation = transform().rotation();
  collisionCollider = GetComponent<engine::Collider>();
}

void RiggedVehicle::Update() {
  if (isGoingBackwards || !isFollowingSpline) {
    // Attached, the bending spline moves with the root: its world points follow its pose.
    if (engine::Spline* spline = bendingSpline.Get()) spline->ResampleTransform();
    return;
  }
  const float dt = engine::Time::deltaTime();
  // At 5 per second a 0.02 s frame covers a tenth of the remaining gap; a 0.25 s frame would give
  // 1.25, and the clamp keeps it from overshooting the aim.
  const float t = std::clamp(dt * delayedFollowSpeed, 0.0f, 1.0f);
  transform().SetPosition(glm::mix(transform().position(), aimPosition, t));
  if (engine::Spline* spline = bendingSpline.Get()) {
    spline->GetPoints(points, engine::SplineSpace::World);
    const float follow = std::clamp(dt * bendingPointsFollowSpeed, 0.0f, 1.0f);
    const std::size_t count = std::min(points.size(), bendingAimPositions.size());
    for (std::size_t i = 0; i < count; ++i) points[i] = glm::mix(points[i], bendingAimPositions[i], follow);
    spline->WriteBack(points);
  }
  engine::Quaternion target = aimRotation;
  const engine::Quaternion current = transform().rotation();
  // A quaternion and its negative are the same rotation; flipping the sign on a negative dot
  // product blends along the shorter arc.
  if (glm::dot(current, target) < 0.0f) target = -target;
  transform().SetRotation(glm::normalize(current * (1.0f - t) + target * t));
}

void RiggedVehicle::SetProgress(double newProgress) {
  VehicleBase::SetProgress(newProgress);
  const engine::Spline* spline = ActionSpline();
  if (spline == nullptr) return;
  headSplineSample = spline->Evaluate(Progress);
  aimPosition = headSplineSample.position;
  aimRotation = headSplineSample.rotation;
  if (!isExecutingAction) return;
  for (std::size_t i = 0; i < bendingAimPositions.size() && i < bendingPointDistances.size(); ++i) {
    if (static_cast<std::int32_t>(i) == headBendingPointIndex) {
      bendingAimPositions[i] = headSplineSample.position;
    } else {
      const float d = bendingPointDistances[i];
      // The sign picks the direction and the magnitude the length: 1 goes one unit back along the
      // curve from the head, -0.4 goes 0.4 ahead.
      const double percent = spline->Travel(headSplineSample.percent, std::abs(d),
                                            d > 0.0f ? engine::SplineDirection::Backward : engine::SplineDirection::Forward);
      bendingAimPositions[i] = spline->EvaluatePosition(percent);
    }
    if (i < debugPoints.size())
      if (engine::Transform* marker = debugPoints[i].Get()) marker->SetPosition(bendingAimPositions[i]);
  }
}

// Each aim is compared with the first one, not with its neighbour. With a margin of 0.1, z values
// 2.0, 2.05 and 1.95 pass as a row whatever their x. No aims at all count as straight.
bool RiggedVehicle::AreBendingPointsStraight() const {
  if (bendingAimPositions.empty()) return true;
  const Vector3& reference = bendingAimPositions.front();
  const float m = bendingPointsStraightErrorMargin;
  const auto within = [&](auto axis) {
    return std::all_of(bendingAimPositions.begin(), bendingAimPositions.end(),
                       [&](const Vector3& p) { return std::abs(axis(p) - axis(reference)) <= m; });
  };
  return within([](const Vector3& p) { return p.z; }) || within([](const Vector3& p) { return p.x; });
}

engine::Tween RiggedVehicle::ProgressTween(double target) {
  return Tweens::To([this] { return Progress; }, [this](double p) { SetProgress(p); }, target,
                    TweenDef{.duration = ForwardMoveSpeed, .ease = Ease::InOutSine, .speedBased = true})
      .SetTarget(*this);
}

void RiggedVehicle::ExecuteAction(std::shared_ptr<VehicleAction> vehicleAction, OnExecuteCompleteCallback callback) {
  // The base call comes first: it sets isExecutingAction, without which SetProgress would leave
  // the bending aims where they were.
  VehicleBase::ExecuteAction(vehicleAction, callback);
  moveRoutine = StartRoutine(ExecuteActionRoutine(std::move(vehicleAction), std::move(callback)));
}

engine::Routine RiggedVehicle::ExecuteActionRoutine(std::shared_ptr<VehicleAction> action,
                                                    OnExecuteCompleteCallback callback) {
  const engine::RoutineHandle move = StartRoutine(action->ActionType == VehicleMovementType::Forward
                                                      ? MovingForwardRoutine()
                                                      : MovingBackwardRoutine());
  co_await move;
  callback();
}

engine::Routine RiggedVehicle::MovingForwardRoutine() {
  const std::shared_ptr<VehicleAction> action = LastAction;
  engine::Spline* spline = ActionSpline();
  engine::Spline* bending = bendingSpline.Get();
  if (spline == nullptr || bending == nullptr) co_return;
  // The curve begins at the rear end, so progress starts where the root projects onto it, not at
  // 0. It is assigned directly because SetProgress would overwrite the aims saved below.
  Progress = static_cast<float>(spline->Project(transform().position(), 0.0, 1.0, 4));
  preMoveAimPosition = aimPosition;
  preMoveAimRotation = aimRotation;
  bendingPreMoveAimPositions = bendingAimPositions;
  preMoveProgress = Progress;
  // The head stops short of the curve's end by its distance to the tip. If that distance is 0.45,
  // the same as TIP_OVERSHOOT, the head ends on the last cell.
  const double target = spline->Travel(1.0, headTipDistance, engine::SplineDirection::Backward);
  // Detached with its world pose kept, the body no longer moves with the root, so Update can ease
  // each point on its own.
  bending->transform().SetParent(nullptr, true);
  // With an initial distance of 1 and a spring of 0.5, the rear end's distance starts at 0.5 and
  // returns to 1; SetProgress turns it into an aim.
  Tweens::FromTo(endPointSpringAmount, 0.0f, [this](float v) { SetEndPointDistance(endPointInitialDistance - v); },
                 TweenDef{.duration = endPointSpringTime})
      .SetTarget(*this);
  moveTween = ProgressTween(target);
  isFollowingSpline = true;
  SetColliderEnabled(collisionCollider, false);
  co_await moveTween.WaitForCompletion();
  // After a contact the snap drives the vehicle: this move only ends.
  if (!justCollidedWithObstacle) {
    // Aims in neither a row nor a column mean the body would end in mid-turn: the vehicle then
    // goes back and keeps its old HeadDirection.
    if (AreBendingPointsStraight()) {
      HeadDirection = action->MoveDirection;
      const engine::RoutineHandle settle = StartRoutine(SettleRoutine());
      co_await settle;
    } else {
      const engine::RoutineHandle rewind = StartRoutine(RewindWhenGoingForward());
      co_await rewind;
    }
  }
  if (engine::Spline* curve = bendingSpline.Get()) curve->transform().SetParent(&transform(), true);
  isFollowingSpline = false;
  SetColliderEnabled(collisionCollider, true);
}

engine::Routine RiggedVehicle::RewindWhenGoingForward() {
  moveTween = ProgressTween(preMoveProgress);
  co_await moveTween.WaitForCompletion();
  // The progress tween leaves the aims on the move's curve; the saved ones bring back the exact
  // pose before the move, and settling must measure against them.
  aimPosition = preMoveAimPosition;
  aimRotation = preMoveAimRotation;
  bendingAimPositions = bendingPreMoveAimPositions;
  co_await engine::WaitForSeconds{SETTLE_TIME};
  const engine::RoutineHandle settle = StartRoutine(SettleRoutine());
  co_await settle;
}

engine::Routine RiggedVehicle::SettleRoutine() {
  const double until = engine::Time::time() + SETTLE_LIMIT;
  // The follow covers a share of the gap per frame, so it nears the aims ever more slowly; the
  // deadline bounds the wait.
  co_await engine::WaitUntil{[this, until] { return engine::Time::time() >= until || IsAtRest(); }};
}

bool RiggedVehicle::IsAtRest() const {
  if (glm::distance(transform().position(), aimPosition) > AT_REST) return false;
  const engine::Spline* curve = bendingSpline.Get();
  for (std::size_t i = 0; curve != nullptr && i < bendingAimPositions.size() && i < curve->PointCount(); ++i)
    if (glm::distance(curve->GetPoint(i), bendingAimPositions[i]) > AT_REST) return false;
  return true;
}

engine::Routine RiggedVehicle::MovingBackwardRoutine() {
  const std::shared_ptr<VehicleAction> action = LastAction;
  moveTween = Tweens::Move(transform(), action->DestinationPos,
                           TweenDef{.duration = BackwardMoveSpeed, .ease = Ease::InOutSine, .speedBased = true});
  // With the default values local z scales to 0.9 and back, 0.1 s each way.
  scaleTween = Tweens::Scale(transform(), Vector3(1.0f, 1.0f, 1.0f - scaleSpringAmount),
                             TweenDef{.duration = scaleSpringTime, .loops = 2, .loopType = engine::LoopType::Yoyo});
  isGoingBackwards = true;
  co_await moveTween.WaitForCompletion();
  // The aims are brought to where the slide ended, or a later forward move would save and rewind
  // to the old pose.
  aimPosition = action->DestinationPos;
  if (const engine::Spline* spline = bendingSpline.Get())
    for (std::size_t i = 0; i < bendingAimPositions.size() && i < spline->PointCount(); ++i)
      bendingAimPositions[i] = spline->GetPoint(i);
  isGoingBackwards = false;
}

void RiggedVehicle::OnCollidedWithObstacle(Obstacles::ObstacleBase* obstacle) {
  if (justCollidedWithObstacle) return;
  VehicleBase::OnCollidedWithObstacle(obstacle);
  StartRoutine(_OnCollidedWithObstacleRoutine());
}

engine::Routine RiggedVehicle::_OnCollidedWithObstacleRoutine() {
  engine::Log::Info("Collided with obstacle");
  // Set before the tween is killed, so that a forward routine waiting on it skips settling and
  // rewinding.
  justCollidedWithObstacle = true;
  SetColliderEnabled(collisionCollider, false);
  if (moveRoutine) StopRoutine(moveRoutine);
  moveTween.Kill(false);
  if (isGoingBackwards) {
    isGoingBackwards = false;
  } else {
    isFollowingSpline = true;
  }
  const Vector3 target = grid != nullptr && grid->GetBlock(*HeadCoordinates) != nullptr
                             ? grid->GetBlockPosition(HeadCoordinates->X, HeadCoordinates->Y)
                             : transform().position();
  // The follow aims where the snap goes, so the two do not pull the root apart.
  aimPosition = target;
  moveTween = Tweens::Move(transform(), target, TweenDef{.duration = SNAP_TIME, .ease = Ease::OutBack});
  co_await moveTween.WaitForCompletion();
  // The stopped routine no longer calls back, so the move is completed here; the flag drops only
  // afterwards, which keeps contacts ignored until then.
  OnActionCompleted();
  justCollidedWithObstacle = false;
}

}  // namespace OrvelGames::Vehicle
