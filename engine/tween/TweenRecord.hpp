// The data of one pooled tween, split by how often the update pass reads it: a clock (timing,
// state, flags) that every pass plans from, a motion line that applying a step reads, and a
// cold record with all the rest. TweenSystem keeps each slot's clock and motion side by side
// in one packed hot array and the records in another, both indexed by the tween's slot.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/ShakePath.hpp"
#include "engine/tween/TweenDef.hpp"
#include "engine/tween/TweenValue.hpp"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

enum class TweenKind : std::uint8_t {
  Value,     // getter / setter
  Position,  // world position
  LocalPosition,
  Rotation,  // world rotation through Euler angles, each axis the shortest way
  LocalRotation,
  LocalScale,
  ShakePosition,  // world position
  PunchScale,     // local scale
  Sequence,
};

constexpr bool IsTransformKind(TweenKind kind) {
  return kind != TweenKind::Value && kind != TweenKind::Sequence;
}

// All that planning a pass reads and all that applying a step checks and writes, 56 bytes.
// `position` is the time since creation, delay included.
struct TweenClock {
  enum class State : std::uint8_t { Free, Live, Dying };
  static constexpr std::int8_t kUnlisted = -1;
  static constexpr std::uint64_t kUnchecked = ~std::uint64_t{0};

  double position = 0.0;
  double delay = 0.0;
  double duration = 0.0;
  // The object table's release count when the targets were last found alive: until it
  // changes, the motion's transform is live and the Refs need no look-up.
  std::uint64_t targetsCheckedAt = kUnchecked;
  std::uint32_t generation = 1;
  int loops = 1;
  State state = State::Free;
  TweenKind kind = TweenKind::Value;
  std::int8_t listed = kUnlisted;  // index of the update list holding it
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::uint8_t easeStamp = 0;  // changes with every new ease
  TweenValueType valueType = TweenValueType::Float;
  bool realtime = false;
  bool paused = false;
  bool started = false;
  bool atEnd = false;
  bool customCurve = false;  // the record's customEase is set
  bool hasOnUpdate = false;  // the record's onUpdate is set
  bool snapping = false;     // shakes
};

// Start and end values of a transform tween. They come from float poses and float targets, so
// floats hold them exactly.
struct PoseMotion {
  // Rotations: the axes whose angle changes (bit i for axis i), found when the tween starts,
  // and the half turns of the others, so a step turns only what moves.
  struct Turns {
    HalfTurn fixed[3];
    std::uint8_t turning;
  };
  struct Punch {
    int vibrato;
    float elasticity;
  };
  union Extra {
    Turns turns;
    Punch punch;
    ShakeSegment shake;
  };

  Transform* moved;
  Vector3 from;
  // Rotations: the target angles until the tween starts, the unwrapped end angles after.
  // Shakes: their strength.
  Vector3 to;
  Extra extra;
};

struct ValueMotion {
  PackedValue from;
  PackedValue to;
};

// What applying one step reads: one cache line, its layout chosen by the clock's kind. `from`
// is read when the tween starts.
union alignas(64) TweenMotion {
  PoseMotion pose;
  ValueMotion value;
};
static_assert(std::is_trivially_copyable_v<TweenMotion> && sizeof(TweenMotion) == 64);

// The rest of a tween: callbacks, sequence steps, ids, targets and what a start or a kill looks
// at. A released record keeps its vectors' capacity for the next tween, and one with room for
// steps is kept for the next sequence.
struct TweenRecord {
  struct Step {
    double start = 0.0;   // seconds from the start of the timeline
    double length = 0.0;  // seconds the child tween takes (0 for a callback)
    std::uint32_t child = kNoSlot;
    std::uint32_t childGeneration = 0;
    std::function<void()> callback;
  };
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  std::function<void(const PackedValue&)> setter;
  EaseShape easeShape{};  // read once per run of one curve
  ShakePath shake;
  std::function<void()> onUpdate;
  std::function<float(float)> customEase;

  UpdateType update = UpdateType::Fixed;
  bool completing = false;
  bool hasTarget = false;
  bool speedBased = false;
  bool hasId = false;
  bool hasFrom = false;
  std::uint32_t parent = kNoSlot;  // the sequence driving it
  std::uint64_t serial = 0;        // creation order
  Ref<Object> target;  // set by SetTarget; transform tweens answer to their transform otherwise
  std::uint64_t id = 0;
  Ref<Transform> transform;
  std::function<PackedValue()> getter;

  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Sequences: steps sorted by start; the play head and loop of the last pass.
  std::vector<Step> steps;
  double lastStepStart = 0.0;
  double head = -1.0;  // -1: before the start, so steps at time 0 are passed
  int headLoop = 0;
};

// A live tween's clock and record, as a look-up by handle finds them; both null if none.
struct TweenParts {
  TweenClock* clock = nullptr;
  TweenRecord* record = nullptr;
  explicit operator bool() const { return clock != nullptr; }
};

}  // namespace engine
