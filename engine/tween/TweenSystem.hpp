// TweenSystem: the subsystem that owns every tween record and advances them. Tween handles and
// the Tweens functions reach it through Engine::Get; game code uses those, not this class.
//
// Where tweens advance: UpdateType::Fixed tweens (the default, for everything that moves
// objects) in FixedStep, once per fixed sub-step of game time, before physics (fixedOrder 0);
// UpdateType::Frame and realtime tweens in FrameUpdate, by the frame's scaled or unscaled delta.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/ShakePath.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenValue.hpp"

#include <cstdint>
#include <functional>
#include <memory>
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

// One pooled tween. Records live in fixed chunks, so a reference stays valid while callbacks
// create more tweens; a released record keeps its vectors' capacity for the next tween, and
// one with room for steps is kept for the next sequence.
// `from` is read when the tween starts; for rotations `to` holds the target angles until then
// and the unwrapped end angles after.
//
// Fields are laid out for the update pass, hot first: the first cache line holds all that a
// pass plans from and checks before applying, the second the start and end values, the third
// what the value, rotation and punch kinds apply with; the rest (callbacks, sequence steps,
// ids, what a start or a kill looks at) follows and is not touched by a pass in the middle of
// a loop.
struct alignas(64) TweenRecord {
  enum class State : std::uint8_t { Free, Live, Dying };
  struct Step {
    double start = 0.0;   // seconds from the start of the timeline
    double length = 0.0;  // seconds the child tween takes (0 for a callback)
    std::uint32_t child = kNoSlot;
    std::uint32_t childGeneration = 0;
    std::function<void()> callback;
  };
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  static constexpr std::int8_t kUnlisted = -1;
  static constexpr std::uint64_t kUnchecked = ~std::uint64_t{0};

  // ---- line 1: planning and the checks of the apply loop
  std::uint32_t generation = 1;
  State state = State::Free;
  TweenKind kind = TweenKind::Value;
  std::int8_t listed = kUnlisted;  // index of the update list holding it
  bool realtime = false;
  bool paused = false;
  bool started = false;
  bool atEnd = false;
  bool customCurve = false;  // customEase is set
  bool hasOnUpdate = false;  // onUpdate is set
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::uint8_t easeStamp = 0;  // changes with every new ease
  TweenValueType valueType = TweenValueType::Float;
  // Rotations: the axes whose angle changes (bit i for axis i), found when the tween starts,
  // so a step turns only what moves.
  std::uint8_t turning = 0b111;
  bool snapping = false;
  int loops = 1;
  // Timing. `position` is the time since creation, delay included.
  double delay = 0.0;
  double duration = 0.0;
  double position = 0.0;
  // The object table's release count when the targets were last found alive: until it
  // changes, `moved` is the live transform and the Refs need no look-up.
  std::uint64_t targetsCheckedAt = kUnchecked;
  Transform* moved = nullptr;

  // ---- line 2
  PackedValue from{0.0};
  PackedValue to{0.0};

  // ---- line 3: what some kinds apply with
  std::function<void(const PackedValue&)> setter;
  HalfTurn fixedTurns[3]{};  // rotations: the half turns of the axes that do not turn
  int vibrato = 0;           // punches
  float elasticity = 0.0f;

  // ---- cold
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

class TweenSystem final : public Subsystem {
 public:
  TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;
  ~TweenSystem() override;

  void FixedStep(float dt) override;
  int fixedOrder() const override { return 0; }
  void FrameUpdate() override;

  // Creation. The record is live and listed; its first update reads the start value.
  Tween CreateValue(TweenValueType type, std::function<PackedValue()> getter,
                    std::function<void(const PackedValue&)> setter, const PackedValue* from,
                    const PackedValue& to, const TweenDef& def);
  Tween CreateTransform(TweenKind kind, Transform& transform, const Vector3& to,
                        const TweenDef& def);
  Tween CreateShake(Transform& transform, const ShakeDef& def);
  Tween CreatePunch(Transform& transform, const PunchDef& def);
  Sequence CreateSequence();

  // The live record behind a handle, or null.
  TweenRecord* Find(const TweenHandle& handle);
  const TweenRecord* Find(const TweenHandle& handle) const;

  void SetUpdate(const TweenHandle& handle, UpdateType type, bool realtime);
  void Kill(const TweenHandle& handle, bool complete);
  void Complete(const TweenHandle& handle);
  float Duration(const TweenHandle& handle, bool includeLoops) const;

  enum class Placement { Append, Join, Insert };
  void AddStep(const TweenHandle& sequence, Placement placement, double at,
               const TweenHandle& child);
  void AddCallback(const TweenHandle& sequence, double at, std::function<void()> callback);
  void AddInterval(const TweenHandle& sequence, double seconds, bool prepend);

  int KillTarget(const Object& target, bool complete);
  int KillId(std::uint64_t id, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const Object& target) const;
  int ActiveCount() const;
  // Pre-sizes the pool: room for this many tweens in all, `sequences` of them with room for
  // kSequenceSteps steps each.
  void SetCapacity(int tweeners, int sequences);

  static constexpr std::size_t kSequenceSteps = 8;

 private:
  static constexpr std::uint32_t kChunkSize = 64;
  static constexpr int kListCount = 2;
  // A listed tween. Release bumps a record's generation and unlists it, so an entry whose
  // generation and list still match is a live tween of that list.
  struct Entry {
    TweenRecord* record;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  // A listed tween in one pass: its new time and, for a tween in the middle of a loop (a
  // steady one), its loop. Its progress, linear and then eased, is kept beside it in
  // `progress`. The steady ones with a curve other than Linear are copied to `curved`, so that
  // the eases of a pass run over one packed array, a run of one curve at a time, and then
  // written back to their items (`curvedItems`).
  struct PassItem {
    TweenRecord* record;
    std::uint32_t slot;
    std::uint32_t generation;
    double time;
    int loop;
    bool steady;  // nothing to do but apply its eased progress
    std::uint8_t easeStamp;
  };
  struct EaseRun {
    std::uint32_t begin;  // in `curved`
    std::uint32_t end;
    const TweenRecord* curve;  // the first item of the run: its ease and shape
  };
  struct PassPlan {
    std::vector<PassItem> items;
    std::vector<float> progress;
    std::vector<float> curved;
    std::vector<std::uint32_t> curvedItems;
    std::vector<EaseRun> runs;
  };
  // Callbacks may re-enter the system; released records are recycled only when the outermost
  // call returns, so no callback's storage is destroyed while it runs.
  class Busy {
   public:
    explicit Busy(TweenSystem& system) : system(system) { ++system.depth; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    ~Busy();

   private:
    TweenSystem& system;
  };

  TweenRecord& Record(std::uint32_t slot) { return chunks[slot / kChunkSize][slot % kChunkSize]; }
  const TweenRecord& Record(std::uint32_t slot) const {
    return chunks[slot / kChunkSize][slot % kChunkSize];
  }
  bool Alive(std::uint32_t slot, std::uint32_t generation) const;
  void Grow(std::size_t slots);
  std::uint32_t Allocate(TweenKind kind, const TweenDef& def);
  void List(std::uint32_t slot);
  int ListIndex(const TweenRecord& r) const {
    return r.realtime || r.update == UpdateType::Frame ? 1 : 0;
  }
  void RunPass(int list, double fixedDelta);
  void PlanPass(int list, double fixedDelta, PassPlan& plan);
  void Flush();

  static double FullLength(const TweenRecord& r);
  bool TargetGone(const TweenRecord& r) const;
  void Start(std::uint32_t slot);
  static void ResolveSpeed(TweenRecord& r, const PackedValue& from, const PackedValue& to);
  void Seek(std::uint32_t slot, double time);
  // False once a target is gone.
  bool TargetsAlive(TweenRecord& r) {
    return r.targetsCheckedAt == ObjectTable::ReleaseCount() || RecheckTargets(r);
  }
  bool RecheckTargets(TweenRecord& r);
  // False (and nothing applied) once a target is gone.
  bool ApplyProgress(std::uint32_t slot, int loop, double fraction);
  // Applies eased progress of loop `loop`; the targets are alive.
  void ApplyEased(TweenRecord& r, std::uint32_t slot, int loop, double eased);
  void ApplySequence(std::uint32_t slot, int loop, double time);
  void PlaySteps(std::uint32_t slot, double from, double to);
  void Rewind(std::uint32_t slot);
  void Release(std::uint32_t slot);
  void CompleteSlot(std::uint32_t slot);
  template <class Match>
  int KillMatching(Match match, bool complete);

  std::vector<std::unique_ptr<TweenRecord[]>> chunks;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> freeSequenceSlots;  // free records with room for steps
  std::vector<std::uint32_t> dying;
  std::vector<Entry> lists[kListCount];
  std::vector<std::uint32_t> scratch;
  PassPlan passPlan;
  std::uint64_t nextSerial = 1;
  std::uint32_t nextSeed = 0x9E3779B9u;
  int depth = 0;
  int live = 0;
};

}  // namespace engine
