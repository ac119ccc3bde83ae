// BoardUndo: takes back swipes. Each time the board comes to rest after a swipe that moved
// something, the board as it stood before that swipe is kept: every vehicle's place, pose
// and flags, and every queue's vehicles, slide and barrier. Undo (key U, Ctrl+Z, or Undo()
// from a button) returns the board to the last one kept, as many times as there were such
// swipes, without reloading the level: for a short moment the vehicles, their contacts off,
// glide back to where they stood and the queues slide back, then the board's bookkeeping is
// put back and the fill progress is sent again. Game-state counters are not touched.
#pragma once

#include "game/core/events/VehicleEvents.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/routine/Routine.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvelGames::Assist {

class BoardUndo : public engine::Component {
 public:
  // Seconds of the glide back.
  float transitionTime = 0.3f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent& e);

  // Starts the return to the board before the last swipe; false when there is none to take
  // back, the board is not at rest or the lot is full (the level is won).
  bool Undo();
  // Whether there is a swipe to take back on a board that is not won (the board may still move).
  bool CanUndo() const;
  std::size_t StepsKept() const { return boards.empty() ? 0 : boards.size() - 1; }
  bool undoing() const { return isUndoing; }

 private:
  // The boards are a stack in flat lists: the kept ones, oldest first, and last the board
  // at its last rest. Each board's records are a range of each list, so keeping a board
  // fills storage reserved when the first one is kept instead of allocating per swipe.
  struct Range {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct VehiclePose {
    engine::Ref<Vehicle::BlockVehicle> vehicle;
    engine::Ref<engine::Transform> parent;
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    Range blocks;  // into blockPositions and blockRotations
    Vehicle::VehicleBase::BoardRecord record;
  };
  struct QueuePose {
    engine::Ref<Vehicle::VehicleSpawner> spawner;
    std::int32_t totalShift = 0;
    std::int32_t frontShift = 0;
    std::shared_ptr<const Grid::Coordinates> lastHandledMoveStart;
    Range vehicles;  // into queueVehicles
  };
  struct Board {
    Range vehicles;  // into poses
    Range queues;    // into queuePoses
    std::uint32_t blocksEnd = 0;
    std::uint32_t queueVehiclesEnd = 0;
  };

  // Keeps the board as it stands on top of the stack.
  void Capture();
  // True when the board as it stands has every vehicle of `board` on the same cells.
  bool SameCells(const Board& board) const;
  void DropTop();
  void Reserve();
  engine::Routine Return();
  void SetContacts(const Board& board, bool on);

  std::vector<Board> boards;
  std::vector<VehiclePose> poses;
  std::vector<engine::Vector3> blockPositions;
  std::vector<engine::Quaternion> blockRotations;
  std::vector<QueuePose> queuePoses;
  std::vector<engine::Ref<Vehicle::VehicleBase>> queueVehicles;
  Vehicle::VehicleSpawner::QueueRecord scratchRecord;  // reused for each queue kept or put back
  bool stopSeen = true;       // a stop happened since the last rest (the level start counts)
  bool isUndoing = false;
};

}  // namespace OrvelGames::Assist
