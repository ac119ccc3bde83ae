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

#include <optional>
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
  std::size_t StepsKept() const { return history.size(); }
  bool undoing() const { return isUndoing; }

 private:
  struct VehiclePose {
    engine::Ref<Vehicle::BlockVehicle> vehicle;
    engine::Ref<engine::Transform> parent;
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    std::vector<engine::Vector3> blockPositions;
    std::vector<engine::Quaternion> blockRotations;
    Vehicle::VehicleBase::BoardRecord record;
  };
  struct Board {
    std::vector<VehiclePose> vehicles;
    std::vector<std::pair<engine::Ref<Vehicle::VehicleSpawner>, Vehicle::VehicleSpawner::QueueRecord>> queues;
    bool SameCells(const Board& other) const;
  };

  static Board Capture();
  engine::Routine Return(Board board);
  static void SetContacts(const Board& board, bool on);

  std::vector<Board> history;
  std::optional<Board> calm;  // the board at its last rest
  bool stopSeen = true;       // a stop happened since the last rest (the level start counts)
  bool isUndoing = false;
};

}  // namespace OrvelGames::Assist
