// Tween and Sequence handles: each operation finds the live record or does nothing.
#include "engine/tween/Tween.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/TweenSystem.hpp"

#include <algorithm>

namespace engine {
namespace {

TweenSystem* System() {
  return Engine::Exists() ? Engine::Instance().Find<TweenSystem>() : nullptr;
}

TweenRecord* RecordOf(const TweenHandle& handle) {
  TweenSystem* system = System();
  return system != nullptr ? system->Find(handle) : nullptr;
}

// Timing can change only while a tween has not started and belongs to no sequence.
TweenRecord* Unstarted(const TweenHandle& handle) {
  TweenRecord* r = RecordOf(handle);
  return r != nullptr && !r->started && r->parent == TweenRecord::kNoSlot ? r : nullptr;
}

}  // namespace

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, EaseShape shape) {
  if (TweenRecord* r = RecordOf(*this)) {
    r->ease = ease;
    r->easeShape = shape;
    r->customEase = nullptr;
    r->customCurve = false;
    ++r->easeStamp;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(std::function<float(float)> curve) {
  if (TweenRecord* r = RecordOf(*this)) {
    r->customEase = std::move(curve);
    r->customCurve = static_cast<bool>(r->customEase);
    ++r->easeStamp;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
  if (TweenRecord* r = Unstarted(*this)) r->delay = std::max(0.0, static_cast<double>(seconds));
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int count, LoopType type) {
  if (TweenRecord* r = Unstarted(*this)) {
    r->loops = count < 0 ? kInfiniteLoops : std::max(count, 1);
    r->loopType = type;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetSpeedBased(bool value) {
  if (TweenRecord* r = Unstarted(*this)) r->speedBased = value;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool realtime) {
  if (const TweenRecord* r = RecordOf(*this)) System()->SetUpdate(*this, r->update, realtime);
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(UpdateType type, bool realtime) {
  if (TweenSystem* system = System()) system->SetUpdate(*this, type, realtime);
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(Object& target) {
  if (TweenRecord* r = RecordOf(*this)) {
    r->target = &target;
    r->hasTarget = true;
    r->targetsCheckedAt = TweenRecord::kUnchecked;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetId(std::uint64_t id) {
  if (TweenRecord* r = RecordOf(*this)) {
    r->id = id;
    r->hasId = true;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
  if (TweenRecord* r = RecordOf(*this)) r->onStart = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = RecordOf(*this)) {
    r->onUpdate = std::move(callback);
    r->hasOnUpdate = static_cast<bool>(r->onUpdate);
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = RecordOf(*this)) r->onComplete = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
  if (TweenRecord* r = RecordOf(*this)) r->onKill = std::move(callback);
  return self();
}

template <class Self>
void BasicTween<Self>::Pause() {
  if (TweenRecord* r = RecordOf(*this)) r->paused = true;
}

template <class Self>
void BasicTween<Self>::Play() {
  if (TweenRecord* r = RecordOf(*this)) r->paused = false;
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
  return RecordOf(*this) != nullptr;
}

template <class Self>
bool BasicTween<Self>::IsPlaying() const {
  const TweenRecord* r = RecordOf(*this);
  return r != nullptr && !r->paused;
}

template <class Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
  const TweenSystem* system = System();
  return system != nullptr ? system->Duration(*this, includeLoops) : 0.0f;
}

template <class Self>
TweenCompletion BasicTween<Self>::WaitForCompletion() const {
  return {Tween(slot, generation)};
}

template class BasicTween<Tween>;
template class BasicTween<Sequence>;

// ---- sequence ---------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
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
  if (TweenSystem* system = System()) system->AddInterval(*this, seconds, false);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenSystem* system = System()) system->AddInterval(*this, seconds, true);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenSystem* system = System()) system->AddCallback(*this, -1.0, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (TweenSystem* system = System())
    system->AddCallback(*this, std::max(0.0f, seconds), std::move(callback));
  return *this;
}

}  // namespace engine
