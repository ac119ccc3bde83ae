// Timing: the global routine scheduler, for routines that belong to no object (delayed
// state changes, flying icons). Waits use game time. KillAll stops every one of them.
#pragma once

#include "engine/routine/Routine.hpp"

namespace engine {

class Timing {
 public:
  static RoutineHandle RunRoutine(Routine routine);
  static void KillRoutine(RoutineHandle handle);
  static void KillAll();
  static bool IsRunning(RoutineHandle handle);
};

}  // namespace engine
