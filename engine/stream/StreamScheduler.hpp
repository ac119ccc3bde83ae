// StreamScheduler: where the streaming library runs its own work — loads, their progress
// reports, tasks. It is the engine's third scheduler, resumed each frame just before Timing's,
// so Timing::KillAll (leaving a game state) never cuts a load off half made; routines that
// merely await a load or a task live wherever their starter put them.
#pragma once

#include "engine/routine/Routine.hpp"

#include <cstddef>

namespace engine {

class StreamScheduler {
 public:
  static RoutineHandle RunRoutine(Routine routine);
  static bool IsRunning(RoutineHandle handle);
  static std::size_t RunningCount();
};

}  // namespace engine
