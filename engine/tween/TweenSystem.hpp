// TweenSystem: the subsystem that owns every tween record and advances them. Tween handles and
// the Tweens functions reach it through Engine::Get; game code uses those, not this class.
//
// Where tweens advance: UpdateType::Fixed tweens (the default, for everything that moves
// objects) in FixedStep, once per fixed sub-step of game time, before physics (fixedOrder 0);
// UpdateType::Frame and realtime tweens in FrameUpdate, by the frame's scaled or unscaled delta.
#pragma once

#include "engine/core/Subsystem.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenRecord.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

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

  // The live tween behind a handle, or nothing.
  TweenParts Find(const TweenHandle& handle);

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
  // A tween's hot data: its motion line and its clock in the line after, so that one pointer
  // reaches both and a fetch of the pair brings both.
  struct Hot {
    TweenMotion motion;
    TweenClock clock;
  };
  // A chunk of slots: the hot data packed in one array, the cold records in another. Chunks
  // never move, so a reference stays valid while callbacks create more tweens.
  struct Chunk {
    Hot hot[kChunkSize];
    TweenRecord records[kChunkSize];
  };
  // A listed tween. Release bumps a slot's generation and unlists it, so an entry whose
  // generation and list still match is a live tween of that list.
  struct Entry {
    Hot* hot;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  // A listed tween in one pass: its new time and, for a tween in the middle of a loop (a
  // steady one), its progress, linear and then eased. The steady ones with a curve other than
  // Linear are copied to `curved`, so that the eases of a pass run over one packed array, a run
  // of one curve at a time, and then written back to their items (`curvedItems`).
  struct PassItem {
    double time;
    Hot* hot;
    std::uint32_t slot;
    std::uint32_t generation;
    float progress;
    std::uint8_t easeStamp;
    bool steady;  // nothing to do but apply its eased progress
  };
  struct EaseRun {
    std::uint32_t begin;  // in `curved`
    std::uint32_t end;
    Ease ease;
    std::uint32_t slot;  // the first item of the run: its shape
  };
  struct PassPlan {
    std::vector<PassItem> items;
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

  Hot& HotOf(std::uint32_t slot) { return chunks[slot / kChunkSize]->hot[slot % kChunkSize]; }
  TweenClock& Clock(std::uint32_t slot) { return HotOf(slot).clock; }
  const TweenClock& Clock(std::uint32_t slot) const {
    return chunks[slot / kChunkSize]->hot[slot % kChunkSize].clock;
  }
  TweenMotion& Motion(std::uint32_t slot) { return HotOf(slot).motion; }
  TweenRecord& Record(std::uint32_t slot) {
    return chunks[slot / kChunkSize]->records[slot % kChunkSize];
  }
  const TweenRecord& Record(std::uint32_t slot) const {
    return chunks[slot / kChunkSize]->records[slot % kChunkSize];
  }
  bool Alive(std::uint32_t slot, std::uint32_t generation) const;
  const TweenClock* FindClock(const TweenHandle& handle) const;
  void Grow(std::size_t slots);
  std::uint32_t Allocate(TweenKind kind, const TweenDef& def);
  void List(std::uint32_t slot);
  int ListIndex(std::uint32_t slot) const {
    return Clock(slot).realtime || Record(slot).update == UpdateType::Frame ? 1 : 0;
  }
  void RunPass(int list, double fixedDelta);
  void PlanPass(int list, double fixedDelta, PassPlan& plan);
  void Flush();

  static double FullLength(const TweenClock& c);
  bool TargetGone(std::uint32_t slot) const;
  // Start and end values as they are now; for rotations the end angles are unwrapped so that
  // every axis turns the shortest way.
  void StartValues(std::uint32_t slot, PackedValue& from, PackedValue& to);
  void StoreValues(std::uint32_t slot, const PackedValue& from, const PackedValue& to);
  void Start(std::uint32_t slot);
  void ResolveSpeed(std::uint32_t slot, const PackedValue& from, const PackedValue& to);
  void Seek(std::uint32_t slot, double time);
  // False once a target is gone.
  bool TargetsAlive(std::uint32_t slot, TweenClock& c) {
    return c.targetsCheckedAt == ObjectTable::ReleaseCount() || RecheckTargets(slot, c);
  }
  bool RecheckTargets(std::uint32_t slot, TweenClock& c);
  // False (and nothing applied) once a target is gone.
  bool ApplyProgress(std::uint32_t slot, int loop, double fraction);
  // Applies eased progress of loop `loop` (sequences only look at it); the targets are alive.
  // Inlined into the pass: a call costs about as much as a lerped step.
  [[gnu::always_inline]] inline void ApplyEased(std::uint32_t slot, const TweenClock& c,
                                                TweenMotion& m, int loop, double eased);
  void ApplySequence(std::uint32_t slot, int loop, double time);
  void PlaySteps(std::uint32_t slot, double from, double to);
  void Rewind(std::uint32_t slot);
  void Release(std::uint32_t slot);
  void CompleteSlot(std::uint32_t slot);
  template <class Match>
  int KillMatching(Match match, bool complete);

  std::vector<std::unique_ptr<Chunk>> chunks;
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
