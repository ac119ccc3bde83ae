// Block vehicle: the body on the move's curve, the forward, backward, rewind and pose-fix
// routines, and collision handling.
#include "game/vehicles/BlockVehicle.hpp"

#include "game/board/Grid.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/util/ExtentionHelpers.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <span>

namespace OrvelGames::Vehicle {
namespace {

using engine::Ease;
using engine::TweenDef;
using engine::Tweens;
using engine::Vector3;

// Drives a chain of blocks along a move's curve and settles how the move ends. ExecuteAction
// starts a routine that detaches the blocks, awaits the forward or backward sub-routine, attaches
// them again and reports completion. Both sub-routines tween Progress through SetProgress, which
// places the blocks on the curve. A contact that interrupts a move stops these routines, snaps or
// rewinds the vehicle, and ends the action through OnActionCompleted. JustCollidedWithObstacle and
// isClosingMove keep further contacts from interfering.
constexpr float POSE_TWEEN_TIME = 0.25f;  // seconds: pose fix and pose reset
constexpr float SNAP_TIME = 0.5f;         // seconds: snap onto a cell after a contact
constexpr float QUEUE_STEP = 1.0f;        // world units from row 0 back to the queue front

const TweenDef kPoseTween{.duration = POSE_TWEEN_TIME, .ease = Ease::OutSine};

// The input direction is two-dimensional; its y becomes z on the ground plane.
Vector3 HeadingVector(Input::Direction direction) {
  const engine::Vector2 step = Input::DirectionVector(direction);
  return {step.x, 0.0f, step.y};
}

// Vehicle shake when hit while idle.
const engine::ShakeDef kHitShake{.duration = 0.3f,
                                 .strength = Vector3(0.04f),
                                 .vibrato = 10,
                                 .randomness = 45.0f,
                                 .snapping = false,
                                 .fadeOut = true};

}  // namespace

void BlockVehicle::Awake() { AssignRandomColorMaterial(); }

void BlockVehicle::Start() {
  VehicleBase::Start();
  InitializeBlocks();
}

void BlockVehicle::Update() {
  VehicleBase::Update();
  FixClickCollider();
}

void BlockVehicle::AssignRandomColorMaterial() {
  // With a single material or none there is nothing to choose, and the body keeps what it has.
  if (customMaterials.size() <= 1) return;
  SetBodyColor(std::uniform_int_distribution<std::size_t>(0, customMaterials.size() - 1)(
      Utility::Extentions::ExtentionHelpers::RandomGenerator()));
}

void BlockVehicle::SetBodyColor(std::size_t index) {
  if (customMaterials.empty()) return;
  const auto renderers = GetComponentsInChildren<engine::MeshRenderer>();
  if (renderers.empty()) return;
  engine::MeshRenderer* body = renderers.back();
  auto materials = body->materials();
  // A negative index turns into a huge value in this cast, so the size check below rejects it too.
  const auto slot = static_cast<std::size_t>(vehicleBodyMaterialIndex);
  if (slot >= materials.size()) return;
  // Recorded only once the paint is certain to be applied. With 4 materials, index 6 selects 2.
  bodyColorIndex = index % customMaterials.size();
  materials[slot] = customMaterials[bodyColorIndex];
  body->SetMaterials(materials);
}

// Records the formation from local positions, so the blocks must be attached and in place when it
// runs. Blocks at local z 0, -1 and -2 give distances 0, 1, 2 and a headTipDistance of 2.
void BlockVehicle::InitializeBlocks() {
  blockDistances.clear();
  initialBlockPositions.clear();
  if (Blocks.empty()) return;
  const float z0 = Blocks[0]->localPosition().z;
  for (const auto& block : Blocks) {
    blockDistances.push_back(std::abs(block->localPosition().z - z0));
    initialBlockPositions.push_back(block->localPosition());
  }
  headTipDistance = blockDistances.back();
  // One entry fewer than Blocks, because the head's place is Progress itself.
  blockPercents.assign(Blocks.size() - 1, 0.0);
  // Sized once, so a vehicle's first move keeps its pose without allocating.
  preMovePositions.reserve(Blocks.size());
  preMoveRotations.reserve(Blocks.size());
  VehicleLength = static_cast<std::int32_t>(Blocks.size());
}

void BlockVehicle::FixClickCollider() {
  engine::Transform* click = clickCollider.Get();
  if (click == nullptr || Blocks.empty()) return;
  const engine::Transform& head = *Blocks[0];
  // Neither moved since the last fix: the poses are still equal.
  if (head.changeStamp() == fixedHeadStamp && click->changeStamp() == fixedClickStamp) return;
  const Vector3 position = head.position();
  const engine::Quaternion rotation = head.rotation();
  // Unchanged poses are not written, so a parked vehicle does not wake the physics pass.
  if (click->position() != position || click->rotation() != rotation) {
    click->SetPositionAndRotation(position, rotation);
  }
  // Stamps are read after the write, so the collider's own change is not taken for a new movement
  // on the next frame.
  fixedHeadStamp = head.changeStamp();
  fixedClickStamp = click->changeStamp();
}

engine::Spline* BlockVehicle::ActionSpline() const {
  return LastAction == nullptr ? nullptr : LastAction->Spline.Get();
}

void BlockVehicle::SetProgress(double newProgress) {
  VehicleBase::SetProgress(newProgress);
  const engine::Spline* spline = ActionSpline();
  if (spline == nullptr || Blocks.empty()) return;
  const engine::SplineSample head = spline->Evaluate(Progress);
  Blocks[0]->SetPositionAndRotation(head.position, head.rotation);
  // The blocks are detached during a move, so placing the vehicle here does not drag along the
  // head just set.
  transform().SetPositionAndRotation(head.position, head.rotation);
  // A backing-up move starts at its curve's end: lengths measured from there spare its first
  // frame the measuring of the whole curve.
  const engine::SplineEnd measuredFrom =
      LastAction->ActionType == VehicleMovementType::Backward ? engine::SplineEnd::End : engine::SplineEnd::Start;
  const std::size_t behind = std::min(Blocks.size() - 1, blockPercents.size());
  // The subspan skips the head's zero distance, so blockPercents[i] belongs to Blocks[i + 1]. For
  // distances 0, 1, 2 the curve is travelled back 1 and 2 units from Progress.
  spline->curve().Travel(Progress, std::span<const float>(blockDistances).subspan(1, behind),
                         engine::SplineDirection::Backward, std::span<double>(blockPercents).first(behind),
                         measuredFrom);
  for (std::size_t i = 0; i < behind; ++i) {
    const engine::SplineSample sample = spline->Evaluate(blockPercents[i]);
    Blocks[i + 1]->SetPositionAndRotation(sample.position, sample.rotation);
  }
}

// With speedBased set, the duration field carries a speed and not seconds, so a shorter stretch of
// curve takes less time.
engine::Tween BlockVehicle::ProgressTween(double target) {
  return Tweens::To([this] { return Progress; }, [this](double p) { SetProgress(p); }, target,
                    TweenDef{.duration = ForwardMoveSpeed, .ease = Ease::InOutSine,
                             .speedBased = true})
      .SetTarget(*this);
}

void BlockVehicle::ExecuteAction(std::shared_ptr<VehicleAction> vehicleAction,
                                 OnExecuteCompleteCallback callback) {
  // A vehicle still shaking from a hit comes to rest before its blocks leave it, and the
  // shake's contact guard ends: a moving vehicle must not pass through what it meets.
  shakeTween.Kill(true);
  // The base call has to come first: the next line moves both arguments into the routine.
  VehicleBase::ExecuteAction(vehicleAction, callback);
  moveRoutine = StartRoutine(ExecuteActionRoutine(std::move(vehicleAction), std::move(callback)));
}

// Takes its parameters by value, so they live in the coroutine's frame across the waits. The
// callback is reached only if no contact stops the routine.
engine::Routine BlockVehicle::ExecuteActionRoutine(std::shared_ptr<VehicleAction> action,
                                                   OnExecuteCompleteCallback callback) {
  UnparentBlocks();
  if (action->ActionType == VehicleMovementType::Forward) {
    subMoveRoutine = StartRoutine(MovingForwardRoutine());
  } else {
    subMoveRoutine = StartRoutine(MovingBackwardRoutine());
  }
  co_await subMoveRoutine;
  isClosingMove = false;
  // A pose fix has already attached the blocks; a rewind or a backward move arrives here with them
  // still detached.
  ParentBlocks();
  callback();
}

engine::Routine BlockVehicle::MovingForwardRoutine() {
  const engine::Spline* spline = ActionSpline();
  Progress = static_cast<float>(spline->Project(Blocks[0]->position(), 0.0, 1.0, 4));
  // Must run after Progress is set and before HeadDirection changes, because a rewind returns to
  // the progress and heading saved here.
  CachePreMovePose();
  HeadDirection = LastAction->MoveDirection;
  moveTween = ProgressTween(1.0);
  co_await moveTween.WaitForCompletion();
  isClosingMove = true;
  if (IsInStraightPose()) {
    const engine::RoutineHandle fix = StartRoutine(FixPoseRoutine());
    co_await fix;
  } else {
    const engine::RoutineHandle rewind = StartRoutine(RewindWhenGoingForwardRoutine());
    co_await rewind;
  }
}

engine::Routine BlockVehicle::MovingBackwardRoutine() {
  const engine::Spline* spline = ActionSpline();
  Progress = static_cast<float>(spline->Project(Blocks[0]->position(), 0.0, 1.0, 4));
  // Stops the head one body length in from the curve's start, which leaves room for the blocks
  // behind it. With a headTipDistance of 2 the last block ends at the start.
  const double target = spline->Travel(0.0, headTipDistance, engine::SplineDirection::Forward);
  moveTween = ProgressTween(target);
  co_await moveTween.WaitForCompletion();
}

// Drives back along the same curve, then eases each block to its saved pose, which the curve need
// not match exactly. The contact routines use it as well.
engine::Routine BlockVehicle::RewindWhenGoingForwardRoutine() {
  moveTween = ProgressTween(preMoveProgress);
  co_await moveTween.WaitForCompletion();
  const engine::RoutineHandle reset = StartRoutine(ResetPoseToPreMoveRoutine());
  co_await reset;
}

// Needs the poses from CachePreMovePose, which are indexed by block. The wait equals the tweens'
// duration, as their handles are not kept.
engine::Routine BlockVehicle::ResetPoseToPreMoveRoutine() {
  for (std::size_t i = 0; i < Blocks.size(); ++i) {
    Tweens::Move(*Blocks[i], preMovePositions[i], kPoseTween);
    Tweens::Rotate(*Blocks[i], preMoveRotations[i], kPoseTween);
  }
  HeadDirection = preMoveDirection;
  co_await engine::WaitForSeconds{POSE_TWEEN_TIME};
}

engine::Routine BlockVehicle::FixPoseRoutine() {
  const Vector3 rotation = transform().eulerAngles();
  // The blocks must be children before the local tweens below start, since their targets are
  // formation positions relative to the vehicle.
  ParentBlocks();
  for (std::size_t i = 0; i < Blocks.size(); ++i) {
    Tweens::Rotate(*Blocks[i], rotation, kPoseTween);
    Tweens::LocalMove(*Blocks[i], initialBlockPositions[i], kPoseTween);
  }
  co_await engine::WaitForSeconds{POSE_TWEEN_TIME};
}

void BlockVehicle::CachePreMovePose() {
  preMovePositions.clear();
  preMoveRotations.clear();
  for (const auto& block : Blocks) {
    preMovePositions.push_back(block->position());
    preMoveRotations.push_back(block->eulerAngles());
  }
  preMoveProgress = Progress;
  preMoveDirection = HeadDirection;
}

bool BlockVehicle::IsWhollyInsidePlayground() const {
  if (!DidCompletelyEnterPlayground) return false;
  // Without a cell (0, 0) there is no edge to measure, so the entry flag alone decides.
  if (grid == nullptr || grid->GetBlock(0, 0) == nullptr) return true;
  // Parts rest on cell centres: halfway to the queue row tells the board from the queue.
  const float bottomEdge = grid->GetBlockPosition(0, 0).z - 0.5f;
  return std::all_of(Blocks.begin(), Blocks.end(),
                     [&](const auto& block) { return block->position().z >= bottomEdge; });
}

// Straight means that the blocks as a group match the vehicle's position on one axis, x or z. With
// a margin of 0.25 and the vehicle at x 3, blocks at 3.1 and 2.8 pass, while one at 3.4 fails the
// x test. A bent body fails on both axes.
bool BlockVehicle::IsInStraightPose() const {
  const Vector3 origin = transform().position();
  const float m = straightPoseErrorMargin;
  const auto within = [&](auto axis) {
    return std::all_of(Blocks.begin(), Blocks.end(), [&](const auto& block) {
      return std::abs(axis(block->position()) - axis(origin)) <= m;
    });
  };
  return within([](const Vector3& p) { return p.z; }) || within([](const Vector3& p) { return p.x; });
}

// Kill(false) leaves the vehicle where the contact found it instead of finishing the tween. The
// pose fix and the rewind are not stopped here, which is why the contact handlers return early
// while isClosingMove is set.
void BlockVehicle::StopMovingRoutines() {
  if (moveRoutine) StopRoutine(moveRoutine);
  if (subMoveRoutine) StopRoutine(subMoveRoutine);
  moveTween.Kill(false);
}

void BlockVehicle::UnparentBlocks() {
  for (const auto& block : Blocks) block->SetParent(nullptr, true);
}

void BlockVehicle::ParentBlocks() {
  for (const auto& block : Blocks) block->SetParent(&transform(), true);
}

Vector3 BlockVehicle::SnapTarget() const {
  const Grid::Coordinates& head = *HeadCoordinates;
  // Clamping keeps the cell lookup on the grid. A head at column 2, row -1 uses cell (2, 0) and is
  // then moved one step back.
  const std::int32_t row = std::clamp(head.Y, 0, grid->Height - 1);
  Vector3 target = grid->GetBlockPosition(head.X, row);
  if (head.Y < 0) target.z -= QUEUE_STEP;
  return target;
}

void BlockVehicle::KeepHeadingOfStraightBody() {
  if (Blocks.size() < 2) return;
  const Vector3 head = Blocks.front()->position();
  const Vector3 tail = Blocks.back()->position();
  // A body with its head at z 3 and tail at z 1 in one column lies along z; if the heading is
  // already Right, the turn never took place and the old heading returns.
  const bool alongX = std::abs(head.x - tail.x) > std::abs(head.z - tail.z);
  const bool headingAlongX = HeadDirection == Input::Direction::Right || HeadDirection == Input::Direction::Left;
  if (alongX != headingAlongX) HeadDirection = preMoveDirection;
}

void BlockVehicle::SnapToHeadCell() {
  // The vehicle is placed and turned while its blocks are detached, so they stay where they
  // stopped. The heading is corrected first because the rotation is built from it.
  transform().SetPosition(Blocks[0]->position());
  KeepHeadingOfStraightBody();
  transform().SetRotation(engine::LookRotation(HeadingVector(HeadDirection)));
  ParentBlocks();
  // The blocks stood on the curve, up to the straightness margin off the lane and closer
  // together around a corner: they close up into the vehicle's formation as it snaps.
  const TweenDef settle{.duration = SNAP_TIME, .ease = Ease::OutSine};
  for (std::size_t i = 0; i < Blocks.size(); ++i) {
    Tweens::LocalMove(*Blocks[i], initialBlockPositions[i], settle);
    Tweens::LocalRotate(*Blocks[i], Vector3(0.0f), settle);
  }
  // Kept in moveTween because the contact routines await it; the block tweens share SNAP_TIME and
  // need no wait of their own.
  moveTween = Tweens::Move(transform(), SnapTarget(), TweenDef{.duration = SNAP_TIME, .ease = Ease::OutBack});
}

void BlockVehicle::OnCollidedWithObstacle(Obstacles::ObstacleBase* obstacle) {
  // A parked vehicle has no move to stop; a closing move keeps its course.
  if (JustCollidedWithObstacle || !isExecutingAction || isClosingMove) return;
  VehicleBase::OnCollidedWithObstacle(obstacle);
  StartRoutine(_OnCollidedWithObstacleRoutine());
}

engine::Routine BlockVehicle::_OnCollidedWithObstacleRoutine() {
  // Set before anything else, so that further contacts are ignored until the vehicle has settled.
  JustCollidedWithObstacle = true;
  StopMovingRoutines();
  if (IsInStraightPose()) {
    SnapToHeadCell();
    co_await moveTween.WaitForCompletion();
  } else {
    const engine::RoutineHandle rewind = StartRoutine(RewindWhenGoingForwardRoutine());
    co_await rewind;
    // The stopped move routine no longer gets to attach the blocks, so it is done here;
    // SnapToHeadCell does it for the other branch.
    ParentBlocks();
  }
  JustCollidedWithObstacle = false;
  // Stands in for the callback of the stopped routine; without it the action would not end.
  OnActionCompleted();
}

void BlockVehicle::OnCollidedWithAnotherVehicle(VehicleBase* vehicle) {
  if (vehicle == this || vehicle == nullptr) return;
  // Checked ahead of the flags, so an idle vehicle that is hit again while shaking starts a fresh
  // shake.
  if (!isExecutingAction) {
    ShakeVehicle();
    return;
  }
  if (JustCollidedWithObstacle || isClosingMove) return;
  VehicleBase::OnCollidedWithAnotherVehicle(vehicle);
  StartRoutine(_OnCollidedWithAnotherVehicleRoutine());
}

// Takes the same steps as the obstacle routine with the branches swapped, so a change to one
// usually belongs in both.
engine::Routine BlockVehicle::_OnCollidedWithAnotherVehicleRoutine() {
  JustCollidedWithObstacle = true;
  StopMovingRoutines();
  if (!IsInStraightPose()) {
    const engine::RoutineHandle rewind = StartRoutine(RewindWhenGoingForwardRoutine());
    co_await rewind;
    ParentBlocks();
  } else {
    SnapToHeadCell();
    co_await moveTween.WaitForCompletion();
  }
  JustCollidedWithObstacle = false;
  OnActionCompleted();
}

void BlockVehicle::ShakeVehicle() {
  // A new hit replaces the running shake, which first returns the vehicle to where it
  // rests: shakes started on a displaced vehicle would leave it displaced.
  shakeTween.Kill(true);
  // Has to follow the Kill, because completing the old shake runs its callback, which clears this
  // flag.
  JustCollidedWithObstacle = true;
  engine::ShakeDef shake = kHitShake;
  shake.strength *= Systems::Accessibility::AccessibilitySystem::MotionScale();
  shakeTween = Tweens::ShakePosition(transform(), shake).OnComplete([this] {
    JustCollidedWithObstacle = false;
  });
}

}  // namespace OrvelGames::Vehicle
