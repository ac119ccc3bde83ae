// The global time scale and its timed restore.
#include "game/core/TimeScaleSystem.hpp"

#include "engine/core/Time.hpp"

namespace OrvelGames::Systems::TimeScale {

// Writes the engine-wide time scale; SetSlower also starts a routine that sets it back to 1.
void TimeScaleSystem::SetTimeScale(float timeScale) { engine::Time::SetTimeScale(timeScale); }

void TimeScaleSystem::SetSlower(float slowScale, float delay) {
  // Without this stop, SetSlower(0.5, 2) followed one second later by SetSlower(0.2, 3) would
  // return to 1 at second 2 instead of second 4.
  if (slowCoroutine) {
    StopRoutine(slowCoroutine);
  }
  SetTimeScale(slowScale);
  slowCoroutine = StartRoutine(RestoreTimeScale(delay));
}

engine::Routine TimeScaleSystem::RestoreTimeScale(float delay) {
  // A wait in scaled time would stretch with the slow-down and never end at scale 0.
  co_await engine::WaitForSecondsRealtime{delay};
  SetTimeScale(1.0f);
}

}  // namespace OrvelGames::Systems::TimeScale
