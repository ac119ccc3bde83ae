// Timing over the engine's global scheduler.
#include "engine/routine/Timing.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

// Each call forwards to the engine's one global scheduler; routines start there with a null owner,
// so stopping the routines of a component does not touch them.
RoutineHandle Timing::RunRoutine(Routine routine) {
  return Engine::Instance().globalRoutines().Start(std::move(routine), nullptr);
}

void Timing::KillRoutine(RoutineHandle handle) { Engine::Instance().globalRoutines().Stop(handle); }

void Timing::KillAll() { Engine::Instance().globalRoutines().StopAll(); }

bool Timing::IsRunning(RoutineHandle handle) { return Engine::Instance().globalRoutines().IsRunning(handle); }

}  // namespace engine
