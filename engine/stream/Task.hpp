// Task: an awaitable result of work that runs on the main thread over frames. The work is a
// routine on the StreamScheduler that completes (or fails) the task's state; routines wait
// for a task with `co_await task.Wait()`, code reads IsDone(), Result() and Error().
//
//   Task<int> Answer() {
//     return Task<int>::Run([](TaskState<int>& state) -> Routine {
//       co_await NextFrame{};
//       state.Complete(42);
//     });
//   }
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/routine/Routine.hpp"
#include "engine/stream/StreamScheduler.hpp"

namespace engine {

template <class T>
class TaskState {
 public:
  void Complete(T value) {
    result = std::move(value);
    done = true;
  }
  void Fail(std::exception_ptr why) {
    error = std::move(why);
    done = true;
  }
  bool IsDone() const { return done; }
  // The value; rethrows the failure of a failed task, and throws for one still running.
  const T& Result() const {
    if (error) std::rethrow_exception(error);
    if (!result) throw std::logic_error("the task has not completed");
    return *result;
  }
  const std::exception_ptr& Error() const { return error; }

 private:
  bool done = false;
  std::optional<T> result;
  std::exception_ptr error;
};

template <class T>
class Task {
 public:
  // What a routine awaits: done when the task is.
  struct Awaiter {
    const TaskState<T>* state;
    bool IsDone() const { return state->IsDone(); }
  };

  // Starts `work` at once, on the StreamScheduler; an exception it throws fails the task.
  static Task Run(std::function<Routine(TaskState<T>&)> work) {
    Task task;
    task.state = std::make_shared<TaskState<T>>();
    StreamScheduler::RunRoutine(Drive(task.state, std::move(work)));
    return task;
  }
  // A task that is already complete.
  static Task FromResult(T value) {
    Task task;
    task.state = std::make_shared<TaskState<T>>();
    task.state->Complete(std::move(value));
    return task;
  }

  bool IsValid() const { return state != nullptr; }
  bool IsDone() const { return state == nullptr || state->IsDone(); }
  const T& Result() const { return state->Result(); }
  std::exception_ptr Error() const { return state == nullptr ? nullptr : state->Error(); }
  Awaiter Wait() const { return Awaiter{state.get()}; }

 private:
  // Keeps the state alive for the work and turns what it throws into the task's failure.
  static Routine Drive(std::shared_ptr<TaskState<T>> state, std::function<Routine(TaskState<T>&)> work) {
    TaskState<T>* s = state.get();
    Routine body = [&]() -> Routine {
      try {
        return work(*s);
      } catch (...) {
        s->Fail(std::current_exception());
        return Idle();
      }
    }();
    const RoutineHandle running = StreamScheduler::RunRoutine(std::move(body));
    co_await running;
    if (!s->IsDone()) s->Fail(std::make_exception_ptr(std::runtime_error("the task's work ended without a result")));
  }
  static Routine Idle() { co_return; }

  std::shared_ptr<TaskState<T>> state;
};

}  // namespace engine
