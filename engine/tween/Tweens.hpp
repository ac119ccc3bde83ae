// Tweens: creates tweens and sequences and kills them by target or id.
//
//   Tweens::Move(transform, to, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { Done(); });
//   Tweens::To([this] { return progress; }, [this](double p) { SetProgress(p); }, 1.0,
//              TweenDef{.duration = speed, .ease = Ease::InOutSine, .speedBased = true});
//   co_await tween.WaitForCompletion();
//
// A tween reads its start value when it starts (after its delay), not when it is created. Every
// tween runs in fixed sub-steps of game time unless set to UpdateType::Frame or realtime (see
// TweenSystem.hpp). Records are pooled: a steady game allocates nothing per tween or per pass
// beyond what its callbacks' captures need.
#pragma once

#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenDef.hpp"
#include "engine/tween/TweenValue.hpp"

#include <concepts>
#include <cstdint>
#include <functional>

namespace engine {

class Object;
class Transform;

class Tweens {
 public:
  // A value through a getter (read when the tween starts) and a setter.
  template <Tweenable T, std::invocable Get, std::invocable<T> Set>
  static Tween To(Get getter, Set setter, const T& end, const TweenDef& def = {}) {
    return CreateValue(
        TweenValue<T>::type,
        [get = std::move(getter)]() { return TweenValue<T>::Pack(static_cast<T>(get())); },
        [set = std::move(setter)](const PackedValue& v) { set(TweenValue<T>::Unpack(v)); }, nullptr,
        TweenValue<T>::Pack(end), def);
  }
  template <Tweenable T, std::invocable Get, std::invocable<T> Set>
  static Tween To(Get getter, Set setter, const T& end, float duration) {
    return To(std::move(getter), std::move(setter), end, TweenDef{.duration = duration});
  }
  // A value from `from` to `to` through a setter only.
  template <Tweenable T, std::invocable<T> Set>
  static Tween FromTo(const T& from, const T& to, Set setter, const TweenDef& def = {}) {
    const PackedValue start = TweenValue<T>::Pack(from);
    return CreateValue(
        TweenValue<T>::type, nullptr,
        [set = std::move(setter)](const PackedValue& v) { set(TweenValue<T>::Unpack(v)); }, &start,
        TweenValue<T>::Pack(to), def);
  }
  template <Tweenable T, std::invocable<T> Set>
  static Tween FromTo(const T& from, const T& to, Set setter, float duration) {
    return FromTo(from, to, std::move(setter), TweenDef{.duration = duration});
  }

  // Transform tweens; the transform is their target. Rotations take Euler angles in degrees
  // and turn each axis the shortest way (350 to 10 passes through 0).
  static Tween Move(Transform& transform, const Vector3& to, const TweenDef& def);
  static Tween Move(Transform& transform, const Vector3& to, float duration);
  static Tween LocalMove(Transform& transform, const Vector3& to, const TweenDef& def);
  static Tween LocalMove(Transform& transform, const Vector3& to, float duration);
  static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, const TweenDef& def);
  static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration);
  static Tween LocalRotate(Transform& transform, const Vector3& eulerDegrees, const TweenDef& def);
  static Tween LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration);
  static Tween Scale(Transform& transform, const Vector3& to, const TweenDef& def);
  static Tween Scale(Transform& transform, const Vector3& to, float duration);
  // World position shake and local scale punch, linear unless given another ease.
  static Tween ShakePosition(Transform& transform, const ShakeDef& def);
  static Tween PunchScale(Transform& transform, const PunchDef& def);

  static Sequence CreateSequence();

  // Kill the tweens (sequences included, not the tweens inside them) whose target or id this is,
  // oldest first; with complete, each jumps to its end and fires OnComplete. Returns how many.
  static int Kill(const Object& target, bool complete = false);
  static int KillById(std::uint64_t id, bool complete = false);
  static int KillAll(bool complete = false);
  // Whether a live tween, in a sequence or not, has this target.
  static bool IsTweening(const Object& target);
  // Live tweens, those inside sequences included.
  static int ActiveCount();

  // Pre-sizes the pool, sequences with room for a few steps each; more tweens than this still
  // work (the pool grows).
  static void SetTweensCapacity(int tweeners, int sequences);

 private:
  static Tween CreateValue(TweenValueType type, std::function<PackedValue()> getter,
                           std::function<void(const PackedValue&)> setter, const PackedValue* from,
                           const PackedValue& to, const TweenDef& def);
};

}  // namespace engine
