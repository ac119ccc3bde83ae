// Routine: a C++20 coroutine that the engine resumes once per frame, and the things it can
// wait for. A routine starts with Component::StartRoutine (or Timing::RunRoutine), runs at
// once up to its first co_await, and is resumed by its scheduler when the wait is over:
//
//   co_await NextFrame{};                    the next frame, after Update
//   co_await WaitForSeconds{0.5f};           game time (stops while the time scale is 0)
//   co_await WaitForSecondsRealtime{0.5f};   real time
//   co_await WaitForEndOfFrame{};            after LateUpdate of this frame
//   co_await WaitUntil{[&] { return ready; }};
//   co_await WaitWhile{[&] { return busy; }};
//   co_await otherHandle;                    until another routine has finished
#pragma once

#include <coroutine>
#include <concepts>
#include <cstdint>
#include <exception>
#include <cstddef>
#include <new>
#include <limits>
#include <type_traits>

namespace engine {

class RoutineScheduler;

// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
  std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;
  RoutineScheduler* scheduler = nullptr;

  bool IsValid() const { return scheduler != nullptr; }
  explicit operator bool() const { return IsValid(); }
  bool operator==(const RoutineHandle&) const = default;
};

struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitForEndOfFrame {};
// The predicate of WaitUntil / WaitWhile must be trivially destructible (capture by
// reference, pointers or plain values): g++ 12 destroys temporaries of a co_await
// expression twice, which a capture such as a shared_ptr would not survive. The same holds
// for any other awaitable (see Completion below).
template <class F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>,
                "capture only references, pointers or plain values in a WaitUntil predicate");
  F predicate;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;
template <class F>
struct WaitWhile {
  static_assert(std::is_trivially_destructible_v<F>,
                "capture only references, pointers or plain values in a WaitWhile predicate");
  F predicate;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// Anything with `bool IsDone() const` that is trivially destructible can be awaited
// (a tween's WaitForCompletion(), for example).
template <class A>
concept Completion = std::is_trivially_destructible_v<A> && requires(const A& a) {
  { a.IsDone() } -> std::convertible_to<bool>;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, While, Routine };

// The condition of a WaitUntil / WaitWhile, kept inside the routine's frame: the callables
// are small and trivially destructible, so a copy of their bytes is all there is to keep.
class WaitPredicate {
 public:
  static constexpr std::size_t CAPACITY = 48;  // bytes of captures

  template <class F>
  void Set(const F& f) {
    static_assert(sizeof(F) <= CAPACITY, "a wait predicate captures at most 48 bytes");
    static_assert(alignof(F) <= alignof(std::max_align_t));
    static_assert(std::is_trivially_destructible_v<F>);
    ::new (static_cast<void*>(storage)) F(f);
    call = [](const void* stored) -> bool { return static_cast<bool>((*static_cast<const F*>(stored))()); };
  }
  explicit operator bool() const { return call != nullptr; }
  bool operator()() const { return call(storage); }

 private:
  bool (*call)(const void*) = nullptr;
  alignas(std::max_align_t) unsigned char storage[CAPACITY];
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    std::int64_t readyFrame = 0;
    WaitPredicate predicate;
    RoutineHandle awaited;
    std::exception_ptr error;

    // Frames come from SmallBlocks, so a routine started again (every move starts the same
    // few) takes no memory from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(WaitForEndOfFrame);
    template <class F>
    std::suspend_always await_transform(const WaitUntil<F>& w) {
      WaitFor(WaitKind::Until, w.predicate);
      return {};
    }
    template <class F>
    std::suspend_always await_transform(const WaitWhile<F>& w) {
      WaitFor(WaitKind::While, w.predicate);
      return {};
    }
    template <Completion A>
    std::suspend_always await_transform(const A& completion) {
      WaitFor(WaitKind::Until, [completion] { return completion.IsDone(); });
      return {};
    }
    template <class F>
    void WaitFor(WaitKind kind, const F& condition) {
      wait = kind;
      readyFrame = NextFrameNumber();
      predicate.Set(condition);
    }
    static std::int64_t NextFrameNumber();
    struct RoutineAwaiter {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    RoutineAwaiter await_transform(RoutineHandle other);
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over to a scheduler.
  Handle Release() {
    Handle h = handle;
    handle = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

}  // namespace engine
