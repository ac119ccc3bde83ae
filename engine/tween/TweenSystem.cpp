// Tween records: pooling, the update passes, timing of delays and loops, values, sequences.
#include "engine/tween/TweenSystem.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Drives tweens kept in pooled chunks, each slot split into a clock, a motion and a record, and
// reached through handles that pair a slot with a generation. FixedStep and FrameUpdate run a pass
// over one list each: tweens in mid-loop are eased in batches and applied directly, while starts,
// delays, ends and sequences go through Seek. Sequences are tweens themselves, whose eased
// progress becomes a play head that seeks their children. User callbacks may re-enter at many
// points, so code holding a slot compares its generation again after running one. Release only
// retires a slot; Flush clears and recycles it once the outermost Busy scope ends.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Accumulated float steps may fall this short of a duration (seconds) and still complete it.
constexpr double kTimeEpsilon = 1e-6;

// What Kill(target) matches: the target given, or else the transform a tween moves.
const Object* KillTargetOf(const TweenRecord& r) {
  // A given target replaces the transform outright: a tween that moves A but was given target B
  // matches B and not A.
  if (r.hasTarget) return r.target.Get();
  return r.transform.Get();
}

// The fourth component is filler for transform kinds, and Unpack drops it again.
PackedValue Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0}; }
Vector3 Unpack(const PackedValue& p) { return Vector3(glm::dvec3(p)); }

// from + (to - from) * eased, in double precision.
Vector3 Lerp(const PoseMotion& m, double eased) {
  // Eased values outside 0 to 1 extrapolate, so overshooting curves pass the end point. From 2 to
  // 10, eased 0.25 gives 4 and eased 1.1 gives 10.8.
  const glm::dvec3 from(m.from);
  return Vector3(from + (glm::dvec3(m.to) - from) * eased);
}

// Euler(from + (to - from) * eased) of a started rotation tween, turning only the axes that
// change.
Quaternion Turned(const PoseMotion& m, double eased) {
  // Relies on Start having filled `turning` and `fixed`. With turning 0b010 only axis 1 is
  // interpolated; axes 0 and 2 reuse the half turns stored at the start, which saves computing
  // them again at each step.
  const PoseMotion::Turns& turns = m.extra.turns;
  const auto turn = [&m, &turns, eased](int axis) {
    const double from = m.from[axis];
    return (turns.turning >> axis & 1) != 0
               ? HalfTurnOf(static_cast<float>(from + (m.to[axis] - from) * eased))
               : turns.fixed[axis];
  };
  return Euler(turn(0), turn(1), turn(2));
}

// The kinds below are kept out of line, so that the lerped kinds' path through ApplyEased stays
// short.
[[gnu::noinline]] void SetValue(const TweenRecord& r, const TweenClock& c, const ValueMotion& m,
                                double eased) {
  if (r.setter) r.setter(Interpolate(c.valueType, m.from, m.to, eased));
}

[[gnu::noinline]] void Turn(const TweenClock& c, const PoseMotion& m, double eased) {
  if (c.kind == TweenKind::Rotation) {
    m.moved->SetRotation(Turned(m, eased));
  } else {
    m.moved->SetLocalRotation(Turned(m, eased));
  }
}

// Offsets are added to the position captured at the start, not to the current one, so they don't
// accumulate. Snapping rounds the resulting world position to whole units, not the offset.
[[gnu::noinline]] void Shake(ShakePath& path, const TweenClock& c, PoseMotion& m, double eased) {
  Vector3 p = m.from + path.Offset(static_cast<float>(eased), m.extra.shake);
  if (c.snapping) p = glm::round(p);
  m.moved->SetPosition(p);
}

// Here m.to holds the punch vector handed to PunchOffset, not a scale to arrive at.
[[gnu::noinline]] void Punch(const PoseMotion& m, double eased) {
  const PoseMotion::Punch& punch = m.extra.punch;
  m.moved->SetLocalScale(
      m.from + PunchOffset(m.to, punch.vibrato, punch.elasticity, static_cast<float>(eased)));
}

// Measures the change for speed-based tweens. Rotations are measured in the Euler angles that
// StartValues has already rewritten. Shakes, punches and sequences have no such length and give 0,
// which ResolveSpeed turns into a zero duration.
double ChangeLength(const TweenClock& c, const PackedValue& from, const PackedValue& to) {
  switch (c.kind) {
    case TweenKind::Value:
      return Distance(c.valueType, from, to);
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::LocalScale:
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
      return glm::length(glm::dvec3(to - from));
    default:
      return 0.0;
  }
}

}  // namespace

// Only the outermost scope flushes. Until then a released slot can't be handed out again, so code
// further up the call stack can still read its clock and record.
TweenSystem::Busy::~Busy() {
  if (--system.depth == 0) system.Flush();
}

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// The fixed list advances realtime tweens by dt as well; PlanPass makes no distinction there.
void TweenSystem::FixedStep(float dt) { RunPass(0, dt); }

// The 0.0 goes unused: for list 1 PlanPass takes its steps from Time.
void TweenSystem::FrameUpdate() { RunPass(1, 0.0); }

// ---- pool -------------------------------------------------------------------------------

bool TweenSystem::Alive(std::uint32_t slot, std::uint32_t generation) const {
  // Release raises the generation at once, so old handles fail here even before the slot is
  // recycled.
  const TweenClock& c = Clock(slot);
  return c.generation == generation && c.state == TweenClock::State::Live;
}

const TweenClock* TweenSystem::FindClock(const TweenHandle& handle) const {
  // The range test must come first, since Alive reads the clock of the slot without checking that
  // its chunk exists.
  if (handle.slot >= chunks.size() * kChunkSize || !Alive(handle.slot, handle.generation))
    return nullptr;
  return &Clock(handle.slot);
}

TweenParts TweenSystem::Find(const TweenHandle& handle) {
  if (FindClock(handle) == nullptr) return {};
  return {&Clock(handle.slot), &Record(handle.slot)};
}

// `slots` is the number to add, not the new total. Whole chunks are added, so the pool can end up
// larger than asked for.
void TweenSystem::Grow(std::size_t slots) {
  const std::size_t total = chunks.size() * kChunkSize + slots;
  freeSlots.reserve(total);
  freeSequenceSlots.reserve(total);
  dying.reserve(total);
  scratch.reserve(total);
  passPlan.items.reserve(total);
  passPlan.curved.reserve(total);
  passPlan.curvedItems.reserve(total);
  passPlan.runs.reserve(total);
  while (chunks.size() * kChunkSize < total) {
    const auto base = static_cast<std::uint32_t>(chunks.size() * kChunkSize);
    // Each chunk is allocated on its own, so records keep their address when `chunks` grows. The
    // clock and record references held across callbacks, and the `hot` pointers in list entries,
    // depend on that.
    chunks.push_back(std::make_unique<Chunk>());
    // Pushed in descending order because Allocate takes from the back: the lowest slot of the
    // chunk is used first.
    for (std::uint32_t i = kChunkSize; i-- > 0;) freeSlots.push_back(base + i);
  }
}

void TweenSystem::SetCapacity(int tweeners, int sequences) {
  // Negative counts are taken as 0, and a request below the present size leaves the pool as it is.
  const auto wanted = static_cast<std::size_t>(std::max(tweeners, 0) + std::max(sequences, 0));
  const std::size_t have = chunks.size() * kChunkSize;
  if (wanted > have) Grow(wanted - have);
  for (auto& list : lists) list.reserve(wanted);
  const auto rooms = static_cast<std::size_t>(std::max(sequences, 0));
  // Moves plain free slots over until `rooms` free records have step storage. With
  // SetCapacity(200, 50) on an empty pool, 50 slots of the pool get room for steps. Records that
  // already have it count towards the 50.
  while (freeSequenceSlots.size() < rooms && !freeSlots.empty()) {
    const std::uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    Record(slot).steps.reserve(kSequenceSteps);
    freeSequenceSlots.push_back(slot);
  }
}

std::uint32_t TweenSystem::Allocate(TweenKind kind, const TweenDef& def) {
  // A sequence takes a record with room for steps first; another tween takes one only when no
  // other record is free.
  std::vector<std::uint32_t>* from =
      (kind == TweenKind::Sequence ? !freeSequenceSlots.empty() : freeSlots.empty()) ? &freeSequenceSlots : &freeSlots;
  // The list chosen above is empty only when both are, so the pool has to grow. Grow fills
  // freeSlots alone, hence the new choice of list.
  if (from->empty()) {
    Grow(kChunkSize);
    from = &freeSlots;
  }
  const std::uint32_t slot = from->back();
  from->pop_back();
  TweenClock& c = Clock(slot);
  c.state = TweenClock::State::Live;
  c.kind = kind;
  c.valueType = TweenValueType::Float;
  c.realtime = def.realtime;
  c.listed = TweenClock::kUnlisted;
  c.delay = std::max(0.0, static_cast<double>(def.delay));
  // For a speed-based tween this holds the speed until ResolveSpeed replaces it with seconds.
  c.duration = std::max(0.0, static_cast<double>(def.duration));
  c.position = 0.0;
  // A negative count means endless, and 0 is raised to 1 so that each tween plays at least once.
  c.loops = def.loops < 0 ? kInfiniteLoops : std::max(def.loops, 1);
  c.loopType = def.loopType;
  c.paused = false;
  c.started = false;
  c.atEnd = false;
  c.ease = def.ease;
  c.targetsCheckedAt = TweenClock::kUnchecked;
  c.snapping = false;
  TweenMotion& m = Motion(slot);
  if (IsTransformKind(kind)) {
    // All three axes count as turning until Start finds out which ones really change.
    m.pose = PoseMotion{.moved = nullptr,
                        .from = Vector3(0.0f),
                        .to = Vector3(0.0f),
                        .extra = {.turns = {.fixed = {}, .turning = 0b111}}};
  } else {
    m.value = ValueMotion{.from = PackedValue(0.0), .to = PackedValue(0.0)};
  }
  TweenRecord& r = Record(slot);
  r.update = def.update;
  r.parent = TweenRecord::kNoSlot;
  // Slots are reused in arbitrary order, so the serial is what records creation order;
  // KillMatching sorts by it.
  r.serial = nextSerial++;
  r.speedBased = def.speedBased;
  r.completing = false;
  r.easeShape = def.easeShape;
  r.hasTarget = false;
  r.id = 0;
  r.hasId = false;
  r.hasFrom = false;
  r.lastStepStart = 0.0;
  // The play head starts below zero so that a callback placed at time 0 lies inside the range (-1,
  // to] and fires on the first step.
  r.head = -1.0;
  r.headLoop = 0;
  ++live;
  List(slot);
  return slot;
}

void TweenSystem::List(std::uint32_t slot) {
  TweenClock& c = Clock(slot);
  const int index = ListIndex(slot);
  c.listed = static_cast<std::int8_t>(index);
  auto& list = lists[index];
  // An entry left behind by an earlier move between lists is taken back rather than doubled.
  for (const Entry& e : list) {
    // Such an entry still carries the same slot and generation, and becomes valid again as soon as
    // `listed` names this list. A second entry would advance the tween twice in one pass.
    if (e.slot == slot && e.generation == c.generation) return;
  }
  list.push_back({&HotOf(slot), slot, c.generation});
}

void TweenSystem::Release(std::uint32_t slot) {
  TweenClock& c = Clock(slot);
  // Makes a repeated release harmless, which KillMatching uses when it releases a slot that
  // completion may already have released.
  if (c.state != TweenClock::State::Live) return;
  c.state = TweenClock::State::Dying;
  // Zero is skipped on wrap-around, so a release does not leave a slot at generation 0.
  if (++c.generation == 0) c.generation = 1;
  c.listed = TweenClock::kUnlisted;
  --live;
  // The callbacks stay in the record for now, because this release may have been called from
  // inside one of them, and destroying a running function would pull its captures away.
  dying.push_back(slot);
  TweenRecord& r = Record(slot);
  if (c.kind == TweenKind::Sequence) {
    // Children die with their sequence. The generation test passes over a child killed earlier,
    // whose slot may belong to another tween by now.
    for (const TweenRecord::Step& step : r.steps) {
      if (step.child != TweenRecord::kNoSlot && Alive(step.child, step.childGeneration))
        Release(step.child);
    }
  }
  // Runs last, when the handle is already dead and the children are released, so the callback sees
  // the tween as gone.
  if (r.onKill) r.onKill();
}

void TweenSystem::Flush() {
  // Clearing the functions below destroys their captures, which may call back into the system. The
  // raised depth keeps such a call's Busy scope from starting a second Flush; whatever it releases
  // is picked up by this loop.
  ++depth;
  while (!dying.empty()) {
    const std::uint32_t slot = dying.back();
    dying.pop_back();
    TweenClock& c = Clock(slot);
    TweenRecord& r = Record(slot);
    r.customEase = nullptr;
    c.customCurve = false;
    r.target = nullptr;
    r.transform = nullptr;
    if (IsTransformKind(c.kind)) Motion(slot).pose.moved = nullptr;
    r.getter = nullptr;
    r.setter = nullptr;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    c.hasOnUpdate = false;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    // clear() keeps the capacity, and that capacity decides below which free list the slot returns
    // to, so step storage is reused by later sequences.
    r.steps.clear();
    c.state = TweenClock::State::Free;
    (r.steps.capacity() > 0 ? freeSequenceSlots : freeSlots).push_back(slot);
  }
  --depth;
}

// ---- creation ---------------------------------------------------------------------------

Tween TweenSystem::CreateValue(TweenValueType type, std::function<PackedValue()> getter,
                               std::function<void(const PackedValue&)> setter,
                               const PackedValue* from, const PackedValue& to,
                               const TweenDef& def) {
  const std::uint32_t slot = Allocate(TweenKind::Value, def);
  TweenRecord& r = Record(slot);
  Clock(slot).valueType = type;
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  ValueMotion& m = Motion(slot).value;
  // Without a given start, hasFrom stays false and StartValues reads the getter when the tween
  // starts, not now.
  if (from != nullptr) {
    m.from = *from;
    r.hasFrom = true;
  }
  m.to = to;
  return Tween(slot, Clock(slot).generation);
}

Tween TweenSystem::CreateTransform(TweenKind kind, Transform& transform, const Vector3& to,
                                   const TweenDef& def) {
  const std::uint32_t slot = Allocate(kind, def);
  Record(slot).transform = &transform;
  PoseMotion& m = Motion(slot).pose;
  // `moved` is the plain pointer used for applying values; the record's `transform` is the
  // reference tested for a vanished object. Both must name the same transform.
  m.moved = &transform;
  m.to = to;
  return Tween(slot, Clock(slot).generation);
}

Tween TweenSystem::CreateShake(Transform& transform, const ShakeDef& def) {
  // Linear easing passes the plain time fraction to the shake path. The strength also lands in the
  // `to` field, but the shake's motion comes from the path set up by Reset.
  Tween tween = CreateTransform(TweenKind::ShakePosition, transform, def.strength,
                                TweenDef{.duration = def.duration, .ease = Ease::Linear});
  Clock(tween.slot).snapping = def.snapping;
  std::uint32_t seed = def.seed;
  // Seed 0 asks for a generated one. The unsigned arithmetic wraps, and a result of 0 is replaced
  // by 1 so that the path doesn't receive the value meaning "none". A given seed leaves nextSeed
  // untouched, so it repeats regardless of other shakes.
  if (seed == 0) {
    nextSeed = nextSeed * 1664525u + 1013904223u;
    seed = nextSeed == 0 ? 1 : nextSeed;
  }
  Record(tween.slot).shake.Reset(def.strength, def.vibrato, def.randomness, def.fadeOut, seed,
                                 Motion(tween.slot).pose.extra.shake);
  return tween;
}

Tween TweenSystem::CreatePunch(Transform& transform, const PunchDef& def) {
  Tween tween = CreateTransform(TweenKind::PunchScale, transform, def.punch,
                                TweenDef{.duration = def.duration, .ease = Ease::Linear});
  Motion(tween.slot).pose.extra.punch = {.vibrato = def.vibrato, .elasticity = def.elasticity};
  return tween;
}

Sequence TweenSystem::CreateSequence() {
  // The duration starts at 0 and grows as steps, callbacks and intervals are added.
  const std::uint32_t slot =
      Allocate(TweenKind::Sequence, TweenDef{.duration = 0.0f, .ease = Ease::Linear});
  return Sequence(slot, Clock(slot).generation);
}

// ---- control ----------------------------------------------------------------------------

void TweenSystem::SetUpdate(const TweenHandle& handle, UpdateType type, bool realtime) {
  const TweenParts t = Find(handle);
  if (!t) return;
  t.record->update = type;
  t.clock->realtime = realtime;
  // A child of a sequence stays unlisted, as its parent moves it. For others the entry in the old
  // list is not removed here: `listed` no longer matches it, and the next PlanPass of that list
  // drops it.
  if (t.record->parent == TweenRecord::kNoSlot && t.clock->listed != ListIndex(handle.slot))
    List(handle.slot);
}

void TweenSystem::Kill(const TweenHandle& handle, bool complete) {
  Busy busy(*this);
  const TweenParts t = Find(handle);
  if (!t) return;
  // A tween inside a sequence is killed without completing, since its time belongs to the parent.
  if (complete && t.record->parent == TweenRecord::kNoSlot) {
    CompleteSlot(handle.slot);
  } else {
    Release(handle.slot);
  }
}

void TweenSystem::Complete(const TweenHandle& handle) {
  Busy busy(*this);
  const TweenParts t = Find(handle);
  // Ignored for a child of a sequence; completing the sequence itself carries its children to the
  // end.
  if (t && t.record->parent == TweenRecord::kNoSlot) CompleteSlot(handle.slot);
}

void TweenSystem::CompleteSlot(std::uint32_t slot) {
  TweenClock& c = Clock(slot);
  TweenRecord& r = Record(slot);
  // Completing from the tween's own OnUpdate must not start another completion.
  if (r.completing) return;
  r.completing = true;
  // An endless tween has no end to seek to, so the loop it is in becomes its last. With delay 1,
  // duration 2 and position 6.5, floor(5.5 / 2) = 2 gives 3 loops and an end at 7. One that hasn't
  // started gets a single loop. The cap keeps the cast within int.
  if (c.loops == kInfiniteLoops) {
    double current = 0.0;
    if (c.started && c.duration > 0.0 && c.position > c.delay)
      current = std::floor((c.position - c.delay) / c.duration);
    c.loops = static_cast<int>(std::min(current, 1e9)) + 1;
  }
  // Seek cuts the infinite time down to the full length. A tween that hasn't started is started on
  // the way, so its onStart runs too.
  Seek(slot, kInfinity);
}

float TweenSystem::Duration(const TweenHandle& handle, bool includeLoops) const {
  const TweenClock* c = FindClock(handle);
  if (c == nullptr) return 0.0f;
  // With loops the delay counts too: delay 1, duration 2 and 3 loops give 7, against 2 without.
  // Endless tweens give infinity. A speed-based tween that is not yet resolved reports its speed
  // here.
  return static_cast<float>(includeLoops ? FullLength(*c) : c->duration);
}

template <class Match>
int TweenSystem::KillMatching(Match match, bool complete) {
  Busy busy(*this);
  // A callback may kill by target again: the nested call then works on its own list.
  std::vector<std::uint32_t> found = std::move(scratch);
  found.clear();
  for (std::uint32_t slot = 0; slot < chunks.size() * kChunkSize; ++slot) {
    const TweenRecord& r = Record(slot);
    const bool alive = Clock(slot).state == TweenClock::State::Live;
    // Children are passed over even when they match; they go only with their sequence.
    if (alive && r.parent == TweenRecord::kNoSlot && match(r)) found.push_back(slot);
  }
  // Completes and kills in creation order, so callbacks run in an order that doesn't depend on
  // which slots were reused.
  std::sort(found.begin(), found.end(), [this](std::uint32_t a, std::uint32_t b) {
    return Record(a).serial < Record(b).serial;
  });
  int killed = 0;
  for (const std::uint32_t slot : found) {
    // Released slots are recycled only after the outermost call, so `state` tells the truth.
    if (Clock(slot).state != TweenClock::State::Live) continue;
    ++killed;
    if (complete) CompleteSlot(slot);
    // Does nothing if completion released the slot already. It still matters when the tween was in
    // the middle of completing, because CompleteSlot then returns at once.
    Release(slot);
  }
  // Hands the storage back, so the next call can reuse it.
  scratch = std::move(found);
  return killed;
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
  return KillMatching([&target](const TweenRecord& r) { return KillTargetOf(r) == &target; },
                      complete);
}

int TweenSystem::KillId(std::uint64_t id, bool complete) {
  return KillMatching([id](const TweenRecord& r) { return r.hasId && r.id == id; }, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillMatching([](const TweenRecord&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const Object& target) const {
  for (std::uint32_t slot = 0; slot < chunks.size() * kChunkSize; ++slot) {
    // Unlike KillTarget this also counts children of sequences, so a target can be reported as
    // tweening while KillTarget finds nothing to kill.
    if (Clock(slot).state == TweenClock::State::Live && KillTargetOf(Record(slot)) == &target)
      return true;
  }
  return false;
}

// Children of sequences are counted individually, as is the sequence itself.
int TweenSystem::ActiveCount() const { return live; }

// ---- sequences --------------------------------------------------------------------------

void TweenSystem::AddStep(const TweenHandle& sequence, Placement placement, double at,
                          const TweenHandle& child) {
  Busy busy(*this);
  const TweenParts seq = Find(sequence);
  const TweenParts t = Find(child);
  if (!seq || !t || seq.clock->kind != TweenKind::Sequence) return;
  if (seq.clock->started) {
    Log::Warning("Tween: a sequence that has started takes no more steps");
    return;
  }
  // Refuses the sequence itself and each of its ancestors as a child; a ring of parents would make
  // seeking and releasing recurse without end.
  bool cycle = t.clock == seq.clock;
  for (std::uint32_t p = seq.record->parent; p != TweenRecord::kNoSlot && !cycle;
       p = Record(p).parent)
    cycle = p == child.slot;
  if (cycle || t.record->parent != TweenRecord::kNoSlot || t.clock->started) {
    Log::Warning("Tween: only a tween that has not started and is in no sequence can join one");
    return;
  }
  // The length must be known now to place later steps, so the speed is resolved against the
  // present values: 10 units at speed 5 take 2 seconds. Start reads the start values afresh later,
  // but the duration stays as fixed here.
  if (t.record->speedBased && !TargetGone(child.slot)) {
    PackedValue from;
    PackedValue to;
    StartValues(child.slot, from, to);
    ResolveSpeed(child.slot, from, to);
  }
  // An endless child would give the sequence an infinite duration, so it plays once instead.
  if (t.clock->loops == kInfiniteLoops) t.clock->loops = 1;
  TweenRecord::Step step;
  // Append A (2 s), Join B (3 s), Append C gives starts 0, 0 and 3: Join shares the start of the
  // last added tween, and Append waits for the longest so far.
  step.start = placement == Placement::Append ? seq.clock->duration
               : placement == Placement::Join ? seq.record->lastStepStart
                                              : std::max(at, 0.0);
  step.length = FullLength(*t.clock);
  step.child = child.slot;
  step.childGeneration = child.generation;
  t.record->parent = sequence.slot;
  // From here the child moves only through its parent's Seek calls. Its generation is unchanged,
  // so the caller's handle stays valid, and its old list entry is dropped by the next pass.
  t.clock->listed = TweenClock::kUnlisted;
  seq.record->lastStepStart = step.start;
  seq.clock->duration = std::max(seq.clock->duration, step.start + step.length);
  std::vector<TweenRecord::Step>& steps = seq.record->steps;
  // upper_bound puts a step after those with the same start, so equal starts keep the order they
  // were added in. PlaySteps needs the list sorted by start.
  const auto place =
      std::upper_bound(steps.begin(), steps.end(), step.start,
                       [](double time, const TweenRecord::Step& s) { return time < s.start; });
  steps.insert(place, std::move(step));
}

void TweenSystem::AddCallback(const TweenHandle& sequence, double at,
                              std::function<void()> callback) {
  const TweenParts seq = Find(sequence);
  if (!seq || seq.clock->kind != TweenKind::Sequence) return;
  if (seq.clock->started) {
    Log::Warning("Tween: a sequence that has started takes no more steps");
    return;
  }
  TweenRecord::Step step;
  // A negative time means the present end of the sequence. lastStepStart is left alone, so a Join
  // after a callback still lines up with the last tween added.
  step.start = at < 0.0 ? seq.clock->duration : at;
  step.callback = std::move(callback);
  seq.clock->duration = std::max(seq.clock->duration, step.start);
  std::vector<TweenRecord::Step>& steps = seq.record->steps;
  const auto place =
      std::upper_bound(steps.begin(), steps.end(), step.start,
                       [](double time, const TweenRecord::Step& s) { return time < s.start; });
  steps.insert(place, std::move(step));
}

void TweenSystem::AddInterval(const TweenHandle& sequence, double seconds, bool prepend) {
  const TweenParts seq = Find(sequence);
  if (!seq || seq.clock->kind != TweenKind::Sequence || seq.clock->started) return;
  seconds = std::max(seconds, 0.0);
  if (prepend) {
    // Everything shifts together: starts 0 and 2 become 1 and 3 after prepending 1 second. An
    // appended interval only lengthens the duration, so the next Append starts later.
    for (TweenRecord::Step& step : seq.record->steps) step.start += seconds;
    if (!seq.record->steps.empty()) seq.record->lastStepStart += seconds;
  }
  seq.clock->duration += seconds;
}

// ---- update -----------------------------------------------------------------------------

// A pass plans every listed tween first, from its clock alone, eases the steady ones (those in
// the middle of a loop, the most of them) curve by curve, and then applies them in list order.
// Anything else (a start, an end, a delay, a sequence, a custom curve) goes through Seek at its
// turn. A callback run at an earlier turn may pause, kill, re-ease or re-list a tween; its turn
// sees that.
void TweenSystem::RunPass(int list, double fixedDelta) {
  Busy busy(*this);
  // A pass started from a callback plans into storage of its own.
  PassPlan plan = std::move(passPlan);
  PlanPass(list, fixedDelta, plan);
  // Each run covers neighbouring progress values that share one curve, eased in place by a single
  // call.
  for (const EaseRun& run : plan.runs)
    Evaluate(run.ease, Record(run.slot).easeShape, plan.curved.data() + run.begin,
             run.end - run.begin);
  // Puts the eased values back into their items. Linear items got their progress while planning.
  for (std::size_t k = 0; k < plan.curved.size(); ++k)
    plan.items[plan.curvedItems[k]].progress = plan.curved[k];
  for (const PassItem& item : plan.items) {
    TweenClock& c = item.hot->clock;
    // Skips a tween that an earlier callback killed, moved to the other list or put into a
    // sequence.
    if (c.generation != item.generation || c.listed != list) continue;
    if (c.paused) {
      // A paused tween isn't applied, so this is where it is noticed that its target has gone.
      if (TargetGone(item.slot)) Release(item.slot);
      continue;
    }
    // A changed stamp means the planned progress came from an older curve; Seek evaluates the
    // present one at the same time.
    if (!item.steady || c.easeStamp != item.easeStamp) {
      Seek(item.slot, item.time);
      continue;
    }
    if (!TargetsAlive(item.slot, c)) {
      Release(item.slot);
      continue;
    }
    c.position = item.time;
    // Loop 0 is good enough here: only sequences use the loop number, and they are not planned as
    // steady.
    ApplyEased(item.slot, c, item.hot->motion, 0, item.progress);
    // A value setter can kill the tween, and the clock must not be written for a slot that has
    // been released.
    if (c.generation != item.generation) continue;
    if (c.hasOnUpdate) {
      Record(item.slot).onUpdate();
      if (c.generation != item.generation) continue;
    }
    c.atEnd = false;
  }
  passPlan = std::move(plan);
}

// Tweens created during the pass are not in it: they wait for the next one. Planning also
// drops the list's entries of tweens that have left it since the last pass.
void TweenSystem::PlanPass(int list, double fixedDelta, PassPlan& plan) {
  std::vector<Entry>& entries = lists[list];
  const std::size_t listed = entries.size();
  // Sized for the case that each entry stays and is curved, then cut to the real counts at the
  // end.
  plan.items.resize(listed);
  plan.curved.resize(listed);
  plan.curvedItems.resize(listed);
  plan.runs.clear();
  // Plain pointers: the compiler cannot tell the items' stores from the vectors' own, and
  // would read every vector again for each tween. Items are written in place: a whole item
  // built aside and copied in stalls on its own narrow stores.
  Entry* const entry = entries.data();
  PassItem* const items = plan.items.data();
  float* const curvedProgress = plan.curved.data();
  std::uint32_t* const curvedItems = plan.curvedItems.data();
  const double frameDelta = list == 0 ? fixedDelta : Time::deltaTime();
  const double realDelta = list == 0 ? fixedDelta : Time::unscaledDeltaTime();
  std::size_t count = 0;
  std::uint32_t curved = 0;
  // The last run's curve; its shape is the record's of its first item.
  Ease runEase = Ease::Linear;
  std::uint32_t runSlot = TweenRecord::kNoSlot;
  for (std::size_t j = 0; j < listed; ++j) {
    const Entry e = entry[j];
    const TweenClock& c = e.hot->clock;
    if (c.generation != e.generation || c.listed != list) continue;
    // Closes the gaps left by dropped entries while keeping the order. `count` can't pass `j`, so
    // no unread entry is overwritten.
    if (count != j) entry[count] = e;
    const auto at = static_cast<std::uint32_t>(count++);
    PassItem& item = items[at];
    item.hot = e.hot;
    item.slot = e.slot;
    item.generation = e.generation;
    // Worked out for paused tweens too: an earlier callback may resume one before its turn, and
    // Seek then takes this time.
    item.time = c.position + (c.realtime ? realDelta : frameDelta);
    item.easeStamp = c.easeStamp;
    const bool plain = !c.paused && c.started && c.kind != TweenKind::Sequence && !c.customCurve &&
                       c.duration > 0.0 && item.time >= c.delay;
    // A tween about to reach its end is left to Seek, which lands exactly on the end and runs
    // onComplete. The tolerance must match the one in Seek.
    if (!plain || (c.loops != kInfiniteLoops && item.time >= FullLength(c) - kTimeEpsilon)) {
      item.steady = false;
      continue;
    }
    const double played = (item.time - c.delay) / c.duration;  // in loops, not negative
    // Truncation equals floor as the value isn't negative, and the cap keeps the loop number
    // within int. With delay 0.5, duration 2 and time 5.5, played is 2.5: loop 2, fraction 0.5.
    const double whole = static_cast<double>(static_cast<std::int64_t>(std::min(played, 1e9)));
    const int loop = static_cast<int>(whole);
    const double fraction = played - whole;
    // Odd yo-yo loops run backward, as in ApplyProgress: 1.25 loops played means loop 1, fraction
    // 0.25, and so a progress of 0.75.
    const bool backward = c.loopType == LoopType::Yoyo && (loop & 1) == 1;
    const auto linear = static_cast<float>(backward ? 1.0 - fraction : fraction);
    item.progress = linear;
    item.steady = true;
    // Progress in [0, 1] is its own linear ease.
    if (c.ease == Ease::Linear) continue;
    curvedProgress[curved] = linear;
    curvedItems[curved] = at;
    // Linear tweens don't get this far, so the first curved one differs from runEase and opens a
    // run. That keeps runSlot valid for the shape comparison and runs.back() defined. A linear
    // tween between two with the same curve doesn't split their run.
    if (c.ease != runEase ||
        (HasShape(c.ease) && Record(e.slot).easeShape != Record(runSlot).easeShape)) {
      plan.runs.push_back({curved, curved + 1, c.ease, e.slot});
      runEase = c.ease;
      runSlot = e.slot;
    } else {
      plan.runs.back().end = curved + 1;
    }
    ++curved;
  }
  entries.resize(count);
  plan.items.resize(count);
  plan.curved.resize(curved);
  plan.curvedItems.resize(curved);
}

double TweenSystem::FullLength(const TweenClock& c) {
  // The delay is counted once, not per loop: delay 1, duration 2 and 3 loops end at 7.
  return c.loops == kInfiniteLoops ? kInfinity : c.delay + c.duration * c.loops;
}

bool TweenSystem::TargetGone(std::uint32_t slot) const {
  const TweenRecord& r = Record(slot);
  return (r.hasTarget && !r.target) || (IsTransformKind(Clock(slot).kind) && !r.transform);
}

void TweenSystem::StartValues(std::uint32_t slot, PackedValue& from, PackedValue& to) {
  const TweenClock& c = Clock(slot);
  const TweenRecord& r = Record(slot);
  const TweenMotion& m = Motion(slot);
  if (IsTransformKind(c.kind)) {
    from = Pack(m.pose.from);
    to = Pack(m.pose.to);
  } else if (c.kind == TweenKind::Value) {
    from = m.value.from;
    to = m.value.to;
  } else {
    from = PackedValue(0.0);
    to = PackedValue(0.0);
  }
  // Transform kinds need a living transform here, so callers test TargetGone first.
  const Transform* t = r.transform.Get();
  switch (c.kind) {
    case TweenKind::Value:
      // A start value given at creation wins over the getter.
      if (!r.hasFrom && r.getter) from = r.getter();
      break;
    case TweenKind::Position:
    case TweenKind::ShakePosition:
      from = Pack(t->position());
      break;
    case TweenKind::LocalPosition:
      from = Pack(t->localPosition());
      break;
    case TweenKind::LocalScale:
    case TweenKind::PunchScale:
      from = Pack(t->localScale());
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const Vector3 start =
          EulerAngles(c.kind == TweenKind::Rotation ? t->rotation() : t->localRotation());
      Vector3 end = start;
      // The end is rewritten as the start plus the angle difference, so each axis can be
      // interpolated directly. The result also feeds ChangeLength.
      for (int i = 0; i < 3; ++i) end[i] += DeltaAngle(start[i], static_cast<float>(to[i]));
      from = Pack(start);
      to = Pack(end);
      break;
    }
    case TweenKind::Sequence:
      break;
  }
}

// Transform kinds' values are float poses, so they are kept as floats without loss.
void TweenSystem::StoreValues(std::uint32_t slot, const PackedValue& from, const PackedValue& to) {
  const TweenKind kind = Clock(slot).kind;
  TweenMotion& m = Motion(slot);
  if (IsTransformKind(kind)) {
    m.pose.from = Unpack(from);
    m.pose.to = Unpack(to);
  } else if (kind == TweenKind::Value) {
    m.value.from = from;
    m.value.to = to;
  }
}

void TweenSystem::ResolveSpeed(std::uint32_t slot, const PackedValue& from, const PackedValue& to) {
  TweenClock& c = Clock(slot);
  const double speed = c.duration;
  // Until now the duration held units per second: 12 units at speed 4 become 3 seconds. A speed of
  // 0 gives a zero duration rather than a division by zero.
  c.duration = speed > 0.0 ? ChangeLength(c, from, to) / speed : 0.0;
  // Cleared so that a second call, as when a sequence's child starts later, doesn't take the
  // seconds for a speed.
  Record(slot).speedBased = false;
}

void TweenSystem::Start(std::uint32_t slot) {
  TweenClock& c = Clock(slot);
  TweenRecord& r = Record(slot);
  // Set before the getter and onStart run, so a completion called from either of them doesn't
  // start the tween again.
  c.started = true;
  PackedValue from;
  PackedValue to;
  StartValues(slot, from, to);
  StoreValues(slot, from, to);
  if (c.kind == TweenKind::Rotation || c.kind == TweenKind::LocalRotation) {
    PoseMotion& m = Motion(slot).pose;
    PoseMotion::Turns& turns = m.extra.turns;
    // Sorts the axes for Turned: those whose angle changes set a bit, the rest store their half
    // turn once.
    turns.turning = 0;
    for (int i = 0; i < 3; ++i) {
      if (m.from[i] != m.to[i]) {
        turns.turning = static_cast<std::uint8_t>(turns.turning | 1 << i);
      } else {
        turns.fixed[i] = HalfTurnOf(m.from[i]);
      }
    }
  }
  if (r.speedBased) ResolveSpeed(slot, from, to);
  // Runs after values and duration are settled. It may kill the tween, so Seek checks for that on
  // return.
  if (r.onStart) r.onStart();
}

void TweenSystem::Seek(std::uint32_t slot, double time) {
  TweenClock& c = Clock(slot);
  TweenRecord& r = Record(slot);
  const std::uint32_t generation = c.generation;
  // `time` is absolute and includes the delay. A sequence played backward can pass a time before
  // the child's start, which becomes 0.
  time = std::max(time, 0.0);
  if (!c.started) {
    if (TargetGone(slot)) {
      Release(slot);
      return;
    }
    // Still waiting: only the clock moves, and neither the start values nor onStart are touched
    // yet.
    if (time < c.delay) {
      c.position = time;
      return;
    }
    Start(slot);
    if (!Alive(slot, generation)) return;
  }
  const bool finite = c.loops != kInfiniteLoops;
  // Read after Start, which can turn a speed into the real duration.
  const double full = FullLength(c);
  if (finite && time >= full - kTimeEpsilon) time = full;
  c.position = time;
  if (time < c.delay) {
    // Played back into its delay by a sequence: show the start value.
    c.atEnd = false;
    if (!ApplyProgress(slot, 0, 0.0) && Alive(slot, generation)) Release(slot);
    return;
  }
  const bool end = finite && time >= full;
  int loop = 0;
  double fraction = 1.0;
  // The end is shown as the last loop at fraction 1. Dividing would give the loop after it at
  // fraction 0 instead. A yo-yo of 2 loops thus ends in loop 1 played backward, at progress 0,
  // back on its start. An endless tween of zero duration holds its end value.
  if (end || c.duration <= 0.0) {
    loop = finite ? c.loops - 1 : 0;
  } else {
    const double played = (time - c.delay) / c.duration;  // in loops
    const double loops = std::floor(played);
    loop = static_cast<int>(std::min(loops, 1e9));
    fraction = played - loops;
  }
  if (!ApplyProgress(slot, loop, fraction)) {
    if (Alive(slot, generation)) Release(slot);
    return;
  }
  if (!Alive(slot, generation)) return;
  if (c.hasOnUpdate) {
    r.onUpdate();
    if (!Alive(slot, generation)) return;
  }
  if (!end) {
    c.atEnd = false;
    return;
  }
  // Completion is reported once per arrival; moving away from the end clears the flag, so a child
  // replayed by its sequence reports again.
  if (c.atEnd) return;
  c.atEnd = true;
  if (r.onComplete) {
    r.onComplete();
    if (!Alive(slot, generation)) return;
  }
  // A child is kept at its end, because a restarting or yo-yo sequence plays it again. It is
  // released together with the parent.
  if (r.parent == TweenRecord::kNoSlot) Release(slot);
}

bool TweenSystem::RecheckTargets(std::uint32_t slot, TweenClock& c) {
  const TweenRecord& r = Record(slot);
  if ((IsTransformKind(c.kind) && !r.transform) || (r.hasTarget && !r.target)) return false;
  // The release count is stored only when the targets were found alive, marking the state for
  // which this check holds.
  c.targetsCheckedAt = ObjectTable::ReleaseCount();
  return true;
}

bool TweenSystem::ApplyProgress(std::uint32_t slot, int loop, double fraction) {
  TweenClock& c = Clock(slot);
  // False tells the caller that a target has gone and nothing was applied. True doesn't promise
  // that the tween is still alive, as a setter or a sequence callback may have killed it.
  if (!TargetsAlive(slot, c)) return false;
  const bool backward = c.loopType == LoopType::Yoyo && loop % 2 == 1;
  const auto t = static_cast<float>(backward ? 1.0 - fraction : fraction);
  const TweenRecord& r = Record(slot);
  // A custom curve takes precedence over the built-in ease and its shape.
  ApplyEased(slot, c, Motion(slot), loop,
             r.customEase ? r.customEase(t) : Evaluate(c.ease, t, r.easeShape));
  return true;
}

void TweenSystem::ApplyEased(std::uint32_t slot, const TweenClock& c, TweenMotion& m, int loop,
                             double eased) {
  switch (c.kind) {
    case TweenKind::Value:
      SetValue(Record(slot), c, m.value, eased);
      break;
    case TweenKind::Position:
      m.pose.moved->SetPosition(Lerp(m.pose, eased));
      break;
    case TweenKind::LocalPosition:
      m.pose.moved->SetLocalPosition(Lerp(m.pose, eased));
      break;
    case TweenKind::LocalScale:
      m.pose.moved->SetLocalScale(Lerp(m.pose, eased));
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
      Turn(c, m.pose, eased);
      break;
    case TweenKind::ShakePosition:
      Shake(Record(slot).shake, c, m.pose, eased);
      break;
    case TweenKind::PunchScale:
      Punch(m.pose, eased);
      break;
    case TweenKind::Sequence:
      // Turns eased progress into a time within the loop. Backward progress makes that time fall,
      // and so plays the steps in reverse.
      ApplySequence(slot, loop, eased * c.duration);
      break;
  }
}

// The play head moves from where the last pass left it to `time` of loop `loop`. Crossing
// into a later loop finishes the current one first: a restart rewinds every step to its start,
// a yo-yo turns round at the end it reached.
void TweenSystem::ApplySequence(std::uint32_t slot, int loop, double time) {
  const TweenClock& c = Clock(slot);
  TweenRecord& r = Record(slot);
  const std::uint32_t generation = c.generation;
  // An earlier loop is asked for when a parent sequence plays this one backward; it then begins
  // again from its start state.
  if (loop < r.headLoop) {
    Rewind(slot);
    if (!Alive(slot, generation)) return;
    r.headLoop = 0;
  }
  if (loop != r.headLoop) {
    // With duration 2, head 1.8 and a new time of 0.1 in the next loop, this plays 1.8 to 2,
    // rewinds, and the last call plays -1 to 0.1. Several loops crossed at once finish only the
    // current one; those in between are not replayed.
    if (c.loopType == LoopType::Restart) {
      PlaySteps(slot, r.head, c.duration);
      if (!Alive(slot, generation)) return;
      Rewind(slot);
      if (!Alive(slot, generation)) return;
    } else {
      // Even loops run up to the duration, odd ones down to 0. From head 1.8 in loop 0 to 1.9 in
      // loop 1, the steps play 1.8 to 2 and then back to 1.9.
      const double turn = r.headLoop % 2 == 0 ? c.duration : 0.0;
      PlaySteps(slot, r.head, turn);
      if (!Alive(slot, generation)) return;
      r.head = turn;
    }
    r.headLoop = loop;
  }
  PlaySteps(slot, r.head, time);
  if (Alive(slot, generation)) r.head = time;
}

// Forward, steps are visited in start order and callbacks in (from, to] fire; backward, in
// reverse order with callbacks in [to, from). A step wholly behind the play head is left alone.
void TweenSystem::PlaySteps(std::uint32_t slot, double from, double to) {
  TweenRecord& r = Record(slot);
  const std::uint32_t generation = Clock(slot).generation;
  // Steps cannot change once the sequence has started, so indices stay valid.
  const std::size_t count = r.steps.size();
  if (to >= from) {
    for (std::size_t i = 0; i < count; ++i) {
      const TweenRecord::Step& s = r.steps[i];
      // The steps are sorted by start, so none after this one can have begun.
      if (s.start > to) break;
      if (s.child == TweenRecord::kNoSlot) {
        if (s.start > from && s.callback) {
          // Moved up to the callback before it runs, so a completion called from inside it carries
          // on from here and doesn't fire it a second time.
          r.head = s.start;
          s.callback();
          if (!Alive(slot, generation)) return;
        }
        continue;
      }
      // The step ended at or before the old play head and already shows its end value. One that
      // ends within this stretch is still sought, so that it lands on its end.
      if (s.start + s.length <= from || !Alive(s.child, s.childGeneration)) continue;
      Seek(s.child, to - s.start);
      if (!Alive(slot, generation)) return;
    }
    return;
  }
  for (std::size_t i = count; i-- > 0;) {
    const TweenRecord::Step& s = r.steps[i];
    // Steps are sorted by start and not by end, so the loop can't stop here: an earlier but longer
    // step may still overlap the stretch.
    if (s.start > from || s.start + s.length < to) continue;
    if (s.child == TweenRecord::kNoSlot) {
      if (s.start >= to && s.start < from && s.callback) {
        r.head = s.start;
        s.callback();
        if (!Alive(slot, generation)) return;
      }
      continue;
    }
    if (!Alive(s.child, s.childGeneration)) continue;
    Seek(s.child, to - s.start);
    if (!Alive(slot, generation)) return;
  }
}

// Puts every step back to its start value, latest first, without callbacks.
void TweenSystem::Rewind(std::uint32_t slot) {
  TweenRecord& r = Record(slot);
  const std::uint32_t generation = Clock(slot).generation;
  // Going backward matters when several steps move the same property: the start value of the
  // earliest is applied last and remains.
  for (std::size_t i = r.steps.size(); i-- > 0;) {
    const TweenRecord::Step& s = r.steps[i];
    if (s.child == TweenRecord::kNoSlot || !Alive(s.child, s.childGeneration)) continue;
    TweenClock& c = Clock(s.child);
    if (c.kind == TweenKind::Sequence) {
      Rewind(s.child);
      // The inner call resets the play head but not the loop number, which is cleared here so that
      // the nested sequence begins again at loop 0.
      Record(s.child).headLoop = 0;
    } else if (c.started) {
      // Applied directly rather than through Seek, which would run onUpdate. The child stays
      // started, so its captured start values are kept for the next round.
      ApplyProgress(s.child, 0, 0.0);
    }
    // Applying a value can run a user setter, which may kill the sequence being rewound.
    if (!Alive(slot, generation)) return;
    c.position = 0.0;
    c.atEnd = false;
  }
  // Below zero again, so callbacks at time 0 fire in the next loop too.
  r.head = -1.0;
}

}  // namespace engine
