// RoutineScheduler: runs routines and resumes each when what it waits for has happened.
// Three exist: one for the routines of components (resumed after Update and at the end of the
// frame), the global one behind Timing and streaming's own (StreamScheduler). A routine started during a pass that waits for
// the next frame is never resumed in that same pass.
#pragma once

#include "engine/routine/Routine.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
 public:
  enum class Pass { Frame, EndOfFrame };

  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once up to its first suspension. `owner` may be null.
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  void Advance(Pass pass);

 private:
  struct Record {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    bool alive = false;
    bool running = false;       // being resumed right now
    bool stopRequested = false; // stopped while running: destroyed once it suspends
  };

  void Resume(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void ResumeWaitersOf(RoutineHandle finished);
  bool IsDue(const Routine::promise_type& p, Pass pass) const;

  std::vector<Record> records;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> order;  // live slots, in start order
  std::vector<std::pair<std::uint32_t, std::uint32_t>> passOrder;  // (slot, generation)
};

}  // namespace engine
