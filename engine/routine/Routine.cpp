// Routine promise: each awaitable records what the routine waits for.
#include "engine/routine/Routine.hpp"

#include "engine/core/SmallBlocks.hpp"
#include "engine/core/Time.hpp"
#include "engine/routine/RoutineScheduler.hpp"

namespace engine {

// Each await_transform stores in the promise what the routine waits for and the earliest frame it
// may resume, for the scheduler to read. A Routine owns its coroutine frame until Release or a
// move empties the handle, so assignment destroys the frame it held before taking another.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

using P = Routine::promise_type;

std::suspend_always P::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  readyFrame = Time::frameCount() + 1;
  return {};
}

std::suspend_always P::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  // Even a wait of 0 seconds records the next frame.
  readyFrame = Time::frameCount() + 1;
  wakeTime = Time::time() + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always P::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::RealSeconds;
  readyFrame = Time::frameCount() + 1;
  wakeTime = Time::realtimeSinceStartup() + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always P::await_transform(WaitForEndOfFrame) {
  wait = WaitKind::EndOfFrame;
  // The current frame, because its end may still lie ahead.
  readyFrame = Time::frameCount();
  return {};
}

void* P::operator new(std::size_t size) { return SmallBlocks::Allocate(size); }

void P::operator delete(void* frame, std::size_t size) noexcept { SmallBlocks::Release(frame, size); }

std::int64_t P::NextFrameNumber() { return Time::frameCount() + 1; }

P::RoutineAwaiter P::await_transform(RoutineHandle other) {
  // A handle that is unset or already finished leaves the wait untouched, and the awaiter reports
  // ready, so the routine continues without suspending.
  const bool running = other.scheduler != nullptr && other.scheduler->IsRunning(other);
  if (running) {
    wait = WaitKind::Routine;
    readyFrame = Time::frameCount();
    awaited = other;
  }
  return {!running};
}

}  // namespace engine
