// Tween and Sequence handles: each operation finds the live record or does nothing.
#include "engine/tween/Tween.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/TweenSystem.hpp"

#include <algorithm>

namespace engine {
namespace {

// Turns calls on tween handles into writes to the pooled clock and record, or into requests to the
// TweenSystem. Plain settings go through PartsOf and are stored directly; update lists, kills,
// completion, durations and sequence steps are left to the system. Delay, loops and speed go
// through Unstarted, which also refuses tweens that have started or have a parent. Without an
// engine there is no system, so setters still return the handle and queries give false or 0.
TweenSystem* System() {
  return Engine::Exists() ? Engine::Instance().Find<TweenSystem>() : nullptr;
}

// Empty parts test false, so callers need one check for both a missing system and a handle without
// a live record.
TweenParts PartsOf(const TweenHandle& handle) {
  TweenSystem* system = System();
  return system != nullptr ? system->Find(handle) : TweenParts{};
}

// Timing can change only while a tween has not started and belongs to no sequence.
TweenParts Unstarted(const TweenHandle& handle) {
  const TweenParts t = PartsOf(handle);
  // t is tested first because clock and record are null when the look-up finds nothing.
  return t && !t.clock->started && t.record->parent == TweenRecord::kNoSlot ? t : TweenParts{};
}

}  // namespace

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, EaseShape shape) {
  if (const TweenParts t = PartsOf(*this)) {
    t.clock->ease = ease;
    t.record->easeShape = shape;
    // The custom curve and its flag in the clock are cleared together, so the flag keeps matching
    // the record.
    t.record->customEase = nullptr;
    t.clock->customCurve = false;
    ++t.clock->easeStamp;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(std::function<float(float)> curve) {
  if (const TweenParts t = PartsOf(*this)) {
    t.record->customEase = std::move(curve);
    // An empty function clears the flag and leaves the Ease set earlier in place.
    t.clock->customCurve = static_cast<bool>(t.record->customEase);
    ++t.clock->easeStamp;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
  // A negative delay becomes 0.
  if (const TweenParts t = Unstarted(*this))
    t.clock->delay = std::max(0.0, static_cast<double>(seconds));
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int count, LoopType type) {
  if (const TweenParts t = Unstarted(*this)) {
    // A count of -3 becomes kInfiniteLoops (-1), and 0 becomes 1.
    t.clock->loops = count < 0 ? kInfiniteLoops : std::max(count, 1);
    t.clock->loopType = type;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetSpeedBased(bool value) {
  if (const TweenParts t = Unstarted(*this)) t.record->speedBased = value;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool realtime) {
  // Passes the tween's present update type back, so only the clock choice changes. Parts were
  // found, so System() is not null here.
  if (const TweenParts t = PartsOf(*this)) System()->SetUpdate(*this, t.record->update, realtime);
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(UpdateType type, bool realtime) {
  if (TweenSystem* system = System()) system->SetUpdate(*this, type, realtime);
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(Object& target) {
  if (const TweenParts t = PartsOf(*this)) {
    t.record->target = &target;
    t.record->hasTarget = true;
    // The earlier liveness check did not cover the new target, so it is voided.
    t.clock->targetsCheckedAt = TweenClock::kUnchecked;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetId(std::uint64_t id) {
  if (const TweenParts t = PartsOf(*this)) {
    t.record->id = id;
    // A separate flag, so that 0 can be used as an id.
    t.record->hasId = true;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
  if (const TweenParts t = PartsOf(*this)) t.record->onStart = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
  if (const TweenParts t = PartsOf(*this)) {
    t.record->onUpdate = std::move(callback);
    // The clock's copy of this flag must follow the record; an empty callback turns it off.
    t.clock->hasOnUpdate = static_cast<bool>(t.record->onUpdate);
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
  if (const TweenParts t = PartsOf(*this)) t.record->onComplete = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
  if (const TweenParts t = PartsOf(*this)) t.record->onKill = std::move(callback);
  return self();
}

template <class Self>
void BasicTween<Self>::Pause() {
  // Only the flag changes; position stays where it is, so Play() resumes from there.
  if (const TweenParts t = PartsOf(*this)) t.clock->paused = true;
}

template <class Self>
void BasicTween<Self>::Play() {
  if (const TweenParts t = PartsOf(*this)) t.clock->paused = false;
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
  if (TweenSystem* system = System()) system->Kill(*this, complete);
}

template <class Self>
void BasicTween<Self>::Complete() {
  if (TweenSystem* system = System()) system->Complete(*this);
}

template <class Self>
bool BasicTween<Self>::IsActive() const {
  return static_cast<bool>(PartsOf(*this));
}

template <class Self>
bool BasicTween<Self>::IsPlaying() const {
  const TweenParts t = PartsOf(*this);
  // Only the pause flag counts, so a tween still waiting out its delay reads as playing.
  return t && !t.clock->paused;
}

template <class Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
  const TweenSystem* system = System();
  return system != nullptr ? system->Duration(*this, includeLoops) : 0.0f;
}

template <class Self>
TweenCompletion BasicTween<Self>::WaitForCompletion() const {
  // The awaiter holds a copy of the handle, as a Tween even for a sequence. A handle that is
  // already inactive is done at once.
  return {Tween(slot, generation)};
}

// The member templates are defined in this file and the header declares these two instantiations
// extern, so both must be listed here or users of the header fail to link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

// ---- sequence ---------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
  // The 0.0 is a filler: the place comes from the end of the timeline. A Sequence converts to
  // Tween, so sequences can be nested this way.
  if (TweenSystem* system = System())
    system->AddStep(*this, TweenSystem::Placement::Append, 0.0, tween);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenSystem* system = System())
    system->AddStep(*this, TweenSystem::Placement::Join, 0.0, tween);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  if (TweenSystem* system = System())
    system->AddStep(*this, TweenSystem::Placement::Insert, seconds, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // The last argument chooses the end: false appends the interval, true prepends it.
  if (TweenSystem* system = System()) system->AddInterval(*this, seconds, false);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenSystem* system = System()) system->AddInterval(*this, seconds, true);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The negative time stands for the end of the timeline.
  if (TweenSystem* system = System()) system->AddCallback(*this, -1.0, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  // Clamping to 0 keeps a negative time from being taken for the -1.0 that AppendCallback passes.
  if (TweenSystem* system = System())
    system->AddCallback(*this, std::max(0.0f, seconds), std::move(callback));
  return *this;
}

}  // namespace engine
