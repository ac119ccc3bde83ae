// Tweens: the creation and kill functions, forwarded to the engine's tween system.
#include "engine/tween/Tweens.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {
namespace {

// Passes each request on to the engine's TweenSystem, looked up again on every call, so nothing is
// stored here. The transform functions differ only in the TweenKind they pass. An overload that
// takes a bare duration wraps it in a TweenDef and calls its sibling, so a change to the def
// version reaches both. The To and FromTo templates in the header pack their values first and then
// arrive at CreateValue.
TweenSystem& System() { return Engine::Instance().Get<TweenSystem>(); }

}  // namespace

// To passes a getter and a null `from`; FromTo passes a null getter and the address of a local
// variable, so `from` is valid only during this call and must be read before it returns.
Tween Tweens::CreateValue(TweenValueType type, std::function<PackedValue()> getter,
                          std::function<void(const PackedValue&)> setter, const PackedValue* from,
                          const PackedValue& to, const TweenDef& def) {
  return System().CreateValue(type, std::move(getter), std::move(setter), from, to, def);
}

Tween Tweens::Move(Transform& transform, const Vector3& to, const TweenDef& def) {
  return System().CreateTransform(TweenKind::Position, transform, to, def);
}
Tween Tweens::Move(Transform& transform, const Vector3& to, float duration) {
  // Only the duration is given; the other fields keep the defaults of TweenDef.
  return Move(transform, to, TweenDef{.duration = duration});
}

Tween Tweens::LocalMove(Transform& transform, const Vector3& to, const TweenDef& def) {
  return System().CreateTransform(TweenKind::LocalPosition, transform, to, def);
}
Tween Tweens::LocalMove(Transform& transform, const Vector3& to, float duration) {
  return LocalMove(transform, to, TweenDef{.duration = duration});
}

Tween Tweens::Rotate(Transform& transform, const Vector3& eulerDegrees, const TweenDef& def) {
  // The vector holds Euler angles in degrees here, not a position; the kind is what tells the
  // system so.
  return System().CreateTransform(TweenKind::Rotation, transform, eulerDegrees, def);
}
Tween Tweens::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
  return Rotate(transform, eulerDegrees, TweenDef{.duration = duration});
}

Tween Tweens::LocalRotate(Transform& transform, const Vector3& eulerDegrees, const TweenDef& def) {
  return System().CreateTransform(TweenKind::LocalRotation, transform, eulerDegrees, def);
}
Tween Tweens::LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
  return LocalRotate(transform, eulerDegrees, TweenDef{.duration = duration});
}

Tween Tweens::Scale(Transform& transform, const Vector3& to, const TweenDef& def) {
  return System().CreateTransform(TweenKind::LocalScale, transform, to, def);
}
Tween Tweens::Scale(Transform& transform, const Vector3& to, float duration) {
  return Scale(transform, to, TweenDef{.duration = duration});
}

Tween Tweens::ShakePosition(Transform& transform, const ShakeDef& def) {
  return System().CreateShake(transform, def);
}

Tween Tweens::PunchScale(Transform& transform, const PunchDef& def) {
  return System().CreatePunch(transform, def);
}

Sequence Tweens::CreateSequence() { return System().CreateSequence(); }

int Tweens::Kill(const Object& target, bool complete) {
  return System().KillTarget(target, complete);
}

int Tweens::KillById(std::uint64_t id, bool complete) { return System().KillId(id, complete); }

int Tweens::KillAll(bool complete) { return System().KillAll(complete); }

bool Tweens::IsTweening(const Object& target) { return System().IsTweening(target); }

int Tweens::ActiveCount() { return System().ActiveCount(); }

void Tweens::SetTweensCapacity(int tweeners, int sequences) {
  // `tweeners` is the total and already includes the sequences: 200 and 50 ask for 200 records, 50
  // of them with room for steps.
  System().SetCapacity(tweeners, sequences);
}

}  // namespace engine
