// VehicleSpawner: one queue of vehicles below a grid column. At start it lines its vehicles
// up nose to tail, heading up; only the front one accepts moves. When the front vehicle
// starts its first move the barrier opens; each stop slides the rest of the queue forward by
// the rows the vehicle advanced; once the vehicle is wholly on the board the barrier closes
// and the next vehicle becomes the front.
#pragma once

#include "game/board/Coordinates.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/vehicles/EntranceBarrier.hpp"
#include "game/vehicles/VehicleSpawnerAsset.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/routine/Routine.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvelGames::Vehicle {

class VehicleBase;

class VehicleSpawner : public engine::Component {
 public:
  std::shared_ptr<VehicleSpawnerAsset> spawnData;
  engine::Ref<VehicleBase> LastSpawnedVehicle;
  std::int32_t Column = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void SpawnVehicle();
  engine::Routine SpawnVehicleDelayedRoutine(float waitTime);
  void StopAutoSpawn() { StopAllRoutines(); }
  void OnSpawnedVehicleGone();

  void HandleVehicleReceivedFirstInput(const Events::VehicleReceivedFirstInput& e);
  void HandleVehicleStoppedMoving(const Events::VehicleStoppedMovingEvent& e);
  void HandleVehicleEnteredPlayground(const Events::VehicleEnteredPlaygroundEvent& e);
  void HandleVehicleEnteredBlock(const Events::VehicleEnteredBlockEvent& e);

  // The vehicles still waiting, front first.
  std::vector<VehicleBase*> SpawnedVehicles() const;
  // The same without collecting them (destroyed ones read as null).
  const std::vector<engine::Ref<VehicleBase>>& SpawnedVehicleRefs() const { return spawnedVehicles; }
  std::int32_t TotalShiftAmount() const { return totalShiftAmount; }
  engine::Transform* QueuedVehiclesParent() const { return queuedVehiclesParent.Get(); }
  EntranceBarrier* Barrier() const { return barrier.Get(); }

  // The queue's own state, for a return to an earlier board.
  struct QueueRecord {
    std::vector<engine::Ref<VehicleBase>> vehicles;
    std::int32_t totalShift = 0;
    std::int32_t frontShift = 0;
    std::shared_ptr<const Grid::Coordinates> lastHandledMoveStart;
  };
  // The queue as it stands into `into`, reusing its storage.
  void Record(QueueRecord& into) const;
  // Puts the queue back, slides it to where it stood in `seconds` and opens or closes the
  // barrier as the front vehicle's first input says.
  void Restore(const QueueRecord& record, float seconds);

 private:
  void BuildQueue();
  VehicleBase* Front() const;
  void SlideQueue(int advance);

  std::int32_t lastSpawnedIndex = -1;
  std::vector<engine::Ref<VehicleBase>> spawnedVehicles;
  engine::Ref<engine::Transform> queuedVehiclesParent;
  engine::Ref<EntranceBarrier> barrier;
  std::int32_t totalShiftAmount = 0;
  // Cells the queue has slid for the current front vehicle: at most its length, so the
  // next vehicle never passes the queue front.
  std::int32_t frontShiftAmount = 0;
  // The front vehicle's move start (its PrevCoordinates) that the last stop handled. A stop
  // with the same start closes no move: it follows a rejected swipe.
  std::shared_ptr<const Grid::Coordinates> lastHandledMoveStart;
};

}  // namespace OrvelGames::Vehicle
