// TimeScaleSystem: sets the global time scale, for good or for a stretch of real time.
#pragma once

#include "engine/routine/Routine.hpp"
#include "game/core/BaseSystem.hpp"

namespace OrvelGames::Systems::TimeScale {

class TimeScaleSystem : public BaseSystem<TimeScaleSystem> {
 public:
  void SetTimeScale(float timeScale);
  // Time scale slowScale now, back to 1 after `delay` seconds of real time. A later call
  // replaces the pending restore.
  void SetSlower(float slowScale, float delay);

 private:
  engine::Routine RestoreTimeScale(float delay);

  engine::RoutineHandle slowCoroutine;
};

}  // namespace OrvelGames::Systems::TimeScale
