// Stream scheduler over the engine's streaming routines.
#include "engine/stream/StreamScheduler.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

// Forwards to the engine's streaming routines, so work started here runs there whoever started it,
// and the two queries cover just the routines in that scheduler.
RoutineHandle StreamScheduler::RunRoutine(Routine routine) {
  return Engine::Instance().streamingRoutines().Start(std::move(routine), nullptr);
}

bool StreamScheduler::IsRunning(RoutineHandle handle) { return Engine::Instance().streamingRoutines().IsRunning(handle); }

std::size_t StreamScheduler::RunningCount() { return Engine::Instance().streamingRoutines().RunningCount(); }

}  // namespace engine
