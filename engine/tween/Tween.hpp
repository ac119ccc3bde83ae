// Tween and Sequence: copyable handles (slot + generation) to pooled tween records. A handle
// of a completed or killed tween reads as inactive and every operation on it does nothing, so
// a default-constructed handle is a valid "no tween".
//
// Callbacks run in the update pass of the tween, in this order:
//   OnStart     once, when the tween first plays (after its delay; start values are read then)
//   OnUpdate    after every pass that moved the value
//   OnComplete  once, at the end of the last loop (also on Complete() and Kill(true))
//   OnKill      when the record is released: after OnComplete, or on Kill(false)
// Callbacks may create, complete or kill any tween, including their own.
#pragma once

#include "engine/routine/Routine.hpp"
#include "engine/tween/TweenDef.hpp"

#include <cstdint>
#include <functional>
#include <limits>

namespace engine {

class Object;
class Sequence;
class Tween;
class TweenSystem;
struct TweenCompletion;

class TweenHandle {
 public:
  bool operator==(const TweenHandle&) const = default;

 protected:
  TweenHandle() = default;
  TweenHandle(std::uint32_t slot, std::uint32_t generation) : slot(slot), generation(generation) {}

  std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;

  friend class TweenSystem;
};

// Settings and control shared by tweens and sequences; setters return the handle for chaining.
// Timing settings (delay, loops, speed) count only before the tween starts or joins a sequence.
template <class Self>
class BasicTween : public TweenHandle {
 public:
  Self& SetEase(Ease ease, EaseShape shape = {});
  // A custom curve from linear progress in [0, 1] to eased progress.
  Self& SetEase(std::function<float(float)> curve);
  Self& SetDelay(float seconds);
  Self& SetLoops(int count, LoopType type = LoopType::Restart);
  Self& SetSpeedBased(bool value = true);
  // realtime: advance by unscaled time, once per frame; otherwise by game time where the update
  // type says.
  Self& SetUpdate(bool realtime);
  Self& SetUpdate(UpdateType type, bool realtime = false);
  // Kill(target) finds the tween by this object; it stops when the object is destroyed.
  // Transform tweens have their transform as target already.
  Self& SetTarget(Object& target);
  Self& SetId(std::uint64_t id);
  Self& OnStart(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // With complete: jumps to the end value and fires OnComplete first. A tween inside a
  // sequence is removed from it.
  void Kill(bool complete = false);
  // Jumps to the end value (the end of the current loop for infinite loops).
  void Complete();

  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds of one loop, or of the delay and all loops (infinity for infinite loops). A
  // speed-based tween knows its duration once it has started.
  float Duration(bool includeLoops = true) const;
  // Done when the tween completes or is killed; a routine can co_await it.
  TweenCompletion WaitForCompletion() const;

 protected:
  BasicTween() = default;
  BasicTween(std::uint32_t slot, std::uint32_t generation) : TweenHandle(slot, generation) {}
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public BasicTween<Tween> {
 public:
  Tween() = default;

 private:
  Tween(std::uint32_t slot, std::uint32_t generation) : BasicTween(slot, generation) {}
  friend class TweenSystem;
  friend class Sequence;
  friend class BasicTween<Tween>;
  friend class BasicTween<Sequence>;
};

struct TweenCompletion {
  Tween tween;
  bool IsDone() const { return !tween.IsActive(); }
};
static_assert(Completion<TweenCompletion>);

// A timeline of tweens and callbacks. Build it right after creation (before its first update):
// a sequence that has started takes no more steps. Tweens inside it are driven by it: their
// own update type and pause state no longer count, infinite loops play once, and they read
// their start values when the sequence first reaches them.
class Sequence : public BasicTween<Sequence> {
 public:
  Sequence() = default;
  operator Tween() const { return Tween(slot, generation); }

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start of the step added last (by Append, Join or Insert).
  Sequence& Join(Tween tween);
  // At `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything in the timeline later by `seconds`.
  Sequence& PrependInterval(float seconds);
  // Callbacks run when the play head passes their time, in either direction.
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  Sequence(std::uint32_t slot, std::uint32_t generation) : BasicTween(slot, generation) {}
  friend class TweenSystem;
};

extern template class BasicTween<Tween>;
extern template class BasicTween<Sequence>;

}  // namespace engine
