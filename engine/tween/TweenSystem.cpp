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

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Accumulated float steps may fall this short of a duration (seconds) and still complete it.
constexpr double kTimeEpsilon = 1e-6;

bool IsTransformKind(TweenKind kind) {
  return kind != TweenKind::Value && kind != TweenKind::Sequence;
}

// What Kill(target) matches: the target given, or else the transform a tween moves.
const Object* KillTargetOf(const TweenRecord& r) {
  if (r.hasTarget) return r.target.Get();
  return r.transform.Get();
}

PackedValue Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0}; }
Vector3 Unpack(const PackedValue& p) { return Vector3(glm::dvec3(p)); }

double EaseOf(const TweenRecord& r, double p) {
  const float t = static_cast<float>(p);
  return r.customEase ? r.customEase(t) : Evaluate(r.ease, t, r.easeShape);
}

// Start and end values of a tween as they are now; for rotations the end angles are unwrapped
// so that every axis turns the shortest way.
void StartValues(const TweenRecord& r, PackedValue& from, PackedValue& to) {
  to = r.to;
  from = r.from;
  const Transform* t = r.transform.Get();
  switch (r.kind) {
    case TweenKind::Value:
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
          EulerAngles(r.kind == TweenKind::Rotation ? t->rotation() : t->localRotation());
      Vector3 end = start;
      for (int i = 0; i < 3; ++i) end[i] += DeltaAngle(start[i], static_cast<float>(r.to[i]));
      from = Pack(start);
      to = Pack(end);
      break;
    }
    case TweenKind::Sequence:
      break;
  }
}

// Euler(from + (to - from) * eased) of a started rotation tween, turning only the axes that
// change.
Quaternion Turned(const TweenRecord& r, double eased) {
  const auto turn = [&r, eased](int axis) {
    return (r.turning >> axis & 1) != 0
               ? HalfTurnOf(static_cast<float>(r.from[axis] + (r.to[axis] - r.from[axis]) * eased))
               : r.fixedTurns[axis];
  };
  return Euler(turn(0), turn(1), turn(2));
}

double ChangeLength(const TweenRecord& r, const PackedValue& from, const PackedValue& to) {
  switch (r.kind) {
    case TweenKind::Value:
      return Distance(r.valueType, from, to);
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

TweenSystem::Busy::~Busy() {
  if (--system.depth == 0) system.Flush();
}

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

void TweenSystem::FixedStep(float dt) { RunPass(0, dt); }

void TweenSystem::FrameUpdate() { RunPass(1, 0.0); }

// ---- pool -------------------------------------------------------------------------------

bool TweenSystem::Alive(std::uint32_t slot, std::uint32_t generation) const {
  const TweenRecord& r = Record(slot);
  return r.generation == generation && r.state == TweenRecord::State::Live;
}

const TweenRecord* TweenSystem::Find(const TweenHandle& handle) const {
  if (handle.slot >= chunks.size() * kChunkSize) return nullptr;
  const TweenRecord& r = Record(handle.slot);
  return r.generation == handle.generation && r.state == TweenRecord::State::Live ? &r : nullptr;
}

TweenRecord* TweenSystem::Find(const TweenHandle& handle) {
  return const_cast<TweenRecord*>(std::as_const(*this).Find(handle));
}

void TweenSystem::Grow(std::size_t slots) {
  const std::size_t total = chunks.size() * kChunkSize + slots;
  freeSlots.reserve(total);
  freeSequenceSlots.reserve(total);
  dying.reserve(total);
  scratch.reserve(total);
  passPlan.items.reserve(total);
  passPlan.progress.reserve(total);
  passPlan.curved.reserve(total);
  passPlan.curvedItems.reserve(total);
  passPlan.runs.reserve(total);
  while (chunks.size() * kChunkSize < total) {
    const auto base = static_cast<std::uint32_t>(chunks.size() * kChunkSize);
    chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
    for (std::uint32_t i = kChunkSize; i-- > 0;) freeSlots.push_back(base + i);
  }
}

void TweenSystem::SetCapacity(int tweeners, int sequences) {
  const auto wanted = static_cast<std::size_t>(std::max(tweeners, 0) + std::max(sequences, 0));
  const std::size_t have = chunks.size() * kChunkSize;
  if (wanted > have) Grow(wanted - have);
  for (auto& list : lists) list.reserve(wanted);
  const auto rooms = static_cast<std::size_t>(std::max(sequences, 0));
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
  if (from->empty()) {
    Grow(kChunkSize);
    from = &freeSlots;
  }
  const std::uint32_t slot = from->back();
  from->pop_back();
  TweenRecord& r = Record(slot);
  r.state = TweenRecord::State::Live;
  r.kind = kind;
  r.valueType = TweenValueType::Float;
  r.update = def.update;
  r.realtime = def.realtime;
  r.listed = TweenRecord::kUnlisted;
  r.parent = TweenRecord::kNoSlot;
  r.serial = nextSerial++;
  r.delay = std::max(0.0, static_cast<double>(def.delay));
  r.duration = std::max(0.0, static_cast<double>(def.duration));
  r.position = 0.0;
  r.loops = def.loops < 0 ? kInfiniteLoops : std::max(def.loops, 1);
  r.loopType = def.loopType;
  r.speedBased = def.speedBased;
  r.paused = false;
  r.started = false;
  r.atEnd = false;
  r.completing = false;
  r.ease = def.ease;
  r.easeShape = def.easeShape;
  r.hasTarget = false;
  r.targetsCheckedAt = TweenRecord::kUnchecked;
  r.moved = nullptr;
  r.id = 0;
  r.hasId = false;
  r.from = PackedValue(0.0);
  r.to = PackedValue(0.0);
  r.turning = 0b111;
  r.hasFrom = false;
  r.vibrato = 0;
  r.elasticity = 0.0f;
  r.snapping = false;
  r.lastStepStart = 0.0;
  r.head = -1.0;
  r.headLoop = 0;
  ++live;
  List(slot);
  return slot;
}

void TweenSystem::List(std::uint32_t slot) {
  TweenRecord& r = Record(slot);
  const int index = ListIndex(r);
  r.listed = static_cast<std::int8_t>(index);
  auto& list = lists[index];
  // An entry left behind by an earlier move between lists is taken back rather than doubled.
  for (const Entry& e : list) {
    if (e.slot == slot && e.generation == r.generation) return;
  }
  list.push_back({&r, slot, r.generation});
}

void TweenSystem::Release(std::uint32_t slot) {
  TweenRecord& r = Record(slot);
  if (r.state != TweenRecord::State::Live) return;
  r.state = TweenRecord::State::Dying;
  if (++r.generation == 0) r.generation = 1;
  r.listed = TweenRecord::kUnlisted;
  --live;
  dying.push_back(slot);
  if (r.kind == TweenKind::Sequence) {
    for (const TweenRecord::Step& step : r.steps) {
      if (step.child != TweenRecord::kNoSlot && Alive(step.child, step.childGeneration))
        Release(step.child);
    }
  }
  if (r.onKill) r.onKill();
}

void TweenSystem::Flush() {
  ++depth;
  while (!dying.empty()) {
    const std::uint32_t slot = dying.back();
    dying.pop_back();
    TweenRecord& r = Record(slot);
    r.customEase = nullptr;
    r.customCurve = false;
    r.target = nullptr;
    r.transform = nullptr;
    r.moved = nullptr;
    r.getter = nullptr;
    r.setter = nullptr;
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.hasOnUpdate = false;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    r.steps.clear();
    r.state = TweenRecord::State::Free;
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
  r.valueType = type;
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  if (from != nullptr) {
    r.from = *from;
    r.hasFrom = true;
  }
  r.to = to;
  return Tween(slot, r.generation);
}

Tween TweenSystem::CreateTransform(TweenKind kind, Transform& transform, const Vector3& to,
                                   const TweenDef& def) {
  const std::uint32_t slot = Allocate(kind, def);
  TweenRecord& r = Record(slot);
  r.transform = &transform;
  r.moved = &transform;
  r.to = Pack(to);
  return Tween(slot, r.generation);
}

Tween TweenSystem::CreateShake(Transform& transform, const ShakeDef& def) {
  Tween tween = CreateTransform(TweenKind::ShakePosition, transform, def.strength,
                                TweenDef{.duration = def.duration, .ease = Ease::Linear});
  TweenRecord& r = Record(tween.slot);
  r.snapping = def.snapping;
  std::uint32_t seed = def.seed;
  if (seed == 0) {
    nextSeed = nextSeed * 1664525u + 1013904223u;
    seed = nextSeed == 0 ? 1 : nextSeed;
  }
  r.shake.Reset(def.strength, def.vibrato, def.randomness, def.fadeOut, seed);
  return tween;
}

Tween TweenSystem::CreatePunch(Transform& transform, const PunchDef& def) {
  Tween tween = CreateTransform(TweenKind::PunchScale, transform, def.punch,
                                TweenDef{.duration = def.duration, .ease = Ease::Linear});
  TweenRecord& r = Record(tween.slot);
  r.vibrato = def.vibrato;
  r.elasticity = def.elasticity;
  return tween;
}

Sequence TweenSystem::CreateSequence() {
  const std::uint32_t slot =
      Allocate(TweenKind::Sequence, TweenDef{.duration = 0.0f, .ease = Ease::Linear});
  return Sequence(slot, Record(slot).generation);
}

// ---- control ----------------------------------------------------------------------------

void TweenSystem::SetUpdate(const TweenHandle& handle, UpdateType type, bool realtime) {
  TweenRecord* r = Find(handle);
  if (r == nullptr) return;
  r->update = type;
  r->realtime = realtime;
  if (r->parent == TweenRecord::kNoSlot && r->listed != ListIndex(*r)) List(handle.slot);
}

void TweenSystem::Kill(const TweenHandle& handle, bool complete) {
  Busy busy(*this);
  TweenRecord* r = Find(handle);
  if (r == nullptr) return;
  if (complete && r->parent == TweenRecord::kNoSlot) {
    CompleteSlot(handle.slot);
  } else {
    Release(handle.slot);
  }
}

void TweenSystem::Complete(const TweenHandle& handle) {
  Busy busy(*this);
  const TweenRecord* r = Find(handle);
  if (r != nullptr && r->parent == TweenRecord::kNoSlot) CompleteSlot(handle.slot);
}

void TweenSystem::CompleteSlot(std::uint32_t slot) {
  TweenRecord& r = Record(slot);
  // Completing from the tween's own OnUpdate must not start another completion.
  if (r.completing) return;
  r.completing = true;
  if (r.loops == kInfiniteLoops) {
    double current = 0.0;
    if (r.started && r.duration > 0.0 && r.position > r.delay)
      current = std::floor((r.position - r.delay) / r.duration);
    r.loops = static_cast<int>(std::min(current, 1e9)) + 1;
  }
  Seek(slot, kInfinity);
}

float TweenSystem::Duration(const TweenHandle& handle, bool includeLoops) const {
  const TweenRecord* r = Find(handle);
  if (r == nullptr) return 0.0f;
  return static_cast<float>(includeLoops ? FullLength(*r) : r->duration);
}

template <class Match>
int TweenSystem::KillMatching(Match match, bool complete) {
  Busy busy(*this);
  // A callback may kill by target again: the nested call then works on its own list.
  std::vector<std::uint32_t> found = std::move(scratch);
  found.clear();
  for (std::uint32_t slot = 0; slot < chunks.size() * kChunkSize; ++slot) {
    const TweenRecord& r = Record(slot);
    if (r.state == TweenRecord::State::Live && r.parent == TweenRecord::kNoSlot && match(r))
      found.push_back(slot);
  }
  std::sort(found.begin(), found.end(), [this](std::uint32_t a, std::uint32_t b) {
    return Record(a).serial < Record(b).serial;
  });
  int killed = 0;
  for (const std::uint32_t slot : found) {
    // Released slots are recycled only after the outermost call, so `state` tells the truth.
    if (Record(slot).state != TweenRecord::State::Live) continue;
    ++killed;
    if (complete) CompleteSlot(slot);
    Release(slot);
  }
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
    const TweenRecord& r = Record(slot);
    if (r.state == TweenRecord::State::Live && KillTargetOf(r) == &target) return true;
  }
  return false;
}

int TweenSystem::ActiveCount() const { return live; }

// ---- sequences --------------------------------------------------------------------------

void TweenSystem::AddStep(const TweenHandle& sequence, Placement placement, double at,
                          const TweenHandle& child) {
  Busy busy(*this);
  TweenRecord* seq = Find(sequence);
  TweenRecord* r = Find(child);
  if (seq == nullptr || r == nullptr || seq->kind != TweenKind::Sequence) return;
  if (seq->started) {
    Log::Warning("Tween: a sequence that has started takes no more steps");
    return;
  }
  bool cycle = r == seq;
  for (std::uint32_t p = seq->parent; p != TweenRecord::kNoSlot && !cycle; p = Record(p).parent)
    cycle = p == child.slot;
  if (cycle || r->parent != TweenRecord::kNoSlot || r->started) {
    Log::Warning("Tween: only a tween that has not started and is in no sequence can join one");
    return;
  }
  if (r->speedBased && !TargetGone(*r)) {
    PackedValue from;
    PackedValue to;
    StartValues(*r, from, to);
    ResolveSpeed(*r, from, to);
  }
  if (r->loops == kInfiniteLoops) r->loops = 1;
  TweenRecord::Step step;
  step.start = placement == Placement::Append ? seq->duration
               : placement == Placement::Join ? seq->lastStepStart
                                              : std::max(at, 0.0);
  step.length = FullLength(*r);
  step.child = child.slot;
  step.childGeneration = child.generation;
  r->parent = sequence.slot;
  r->listed = TweenRecord::kUnlisted;
  seq->lastStepStart = step.start;
  seq->duration = std::max(seq->duration, step.start + step.length);
  const auto place =
      std::upper_bound(seq->steps.begin(), seq->steps.end(), step.start,
                       [](double t, const TweenRecord::Step& s) { return t < s.start; });
  seq->steps.insert(place, std::move(step));
}

void TweenSystem::AddCallback(const TweenHandle& sequence, double at,
                              std::function<void()> callback) {
  TweenRecord* seq = Find(sequence);
  if (seq == nullptr || seq->kind != TweenKind::Sequence) return;
  if (seq->started) {
    Log::Warning("Tween: a sequence that has started takes no more steps");
    return;
  }
  TweenRecord::Step step;
  step.start = at < 0.0 ? seq->duration : at;
  step.callback = std::move(callback);
  seq->duration = std::max(seq->duration, step.start);
  const auto place =
      std::upper_bound(seq->steps.begin(), seq->steps.end(), step.start,
                       [](double t, const TweenRecord::Step& s) { return t < s.start; });
  seq->steps.insert(place, std::move(step));
}

void TweenSystem::AddInterval(const TweenHandle& sequence, double seconds, bool prepend) {
  TweenRecord* seq = Find(sequence);
  if (seq == nullptr || seq->kind != TweenKind::Sequence || seq->started) return;
  seconds = std::max(seconds, 0.0);
  if (prepend) {
    for (TweenRecord::Step& step : seq->steps) step.start += seconds;
    if (!seq->steps.empty()) seq->lastStepStart += seconds;
  }
  seq->duration += seconds;
}

// ---- update -----------------------------------------------------------------------------

// A pass plans every listed tween first, eases the steady ones (those in the middle of a
// loop, the most of them) curve by curve, and then applies them in list order. Anything else
// (a start, an end, a delay, a sequence, a custom curve) goes through Seek at its turn. A
// callback run at an earlier turn may pause, kill, re-ease or re-list a tween; its turn
// sees that.
void TweenSystem::RunPass(int list, double fixedDelta) {
  Busy busy(*this);
  // A pass started from a callback plans into storage of its own.
  PassPlan plan = std::move(passPlan);
  PlanPass(list, fixedDelta, plan);
  for (const EaseRun& run : plan.runs)
    Evaluate(run.curve->ease, run.curve->easeShape, plan.curved.data() + run.begin, run.end - run.begin);
  for (std::size_t k = 0; k < plan.curved.size(); ++k) plan.progress[plan.curvedItems[k]] = plan.curved[k];
  for (std::size_t i = 0; i < plan.items.size(); ++i) {
    const PassItem& item = plan.items[i];
    TweenRecord& r = *item.record;
    if (r.generation != item.generation || r.listed != list) continue;
    if (r.paused) {
      if (TargetGone(r)) Release(item.slot);
      continue;
    }
    if (!item.steady || r.easeStamp != item.easeStamp) {
      Seek(item.slot, item.time);
      continue;
    }
    if (!TargetsAlive(r)) {
      Release(item.slot);
      continue;
    }
    r.position = item.time;
    ApplyEased(r, item.slot, item.loop, plan.progress[i]);
    if (r.generation != item.generation) continue;
    if (r.hasOnUpdate) {
      r.onUpdate();
      if (r.generation != item.generation) continue;
    }
    r.atEnd = false;
  }
  passPlan = std::move(plan);
}

// Tweens created during the pass are not in it: they wait for the next one. Planning also
// drops the list's entries of tweens that have left it since the last pass.
void TweenSystem::PlanPass(int list, double fixedDelta, PassPlan& plan) {
  std::vector<Entry>& entries = lists[list];
  const std::size_t listed = entries.size();
  plan.items.resize(listed);
  plan.progress.resize(listed);
  plan.curved.resize(listed);
  plan.curvedItems.resize(listed);
  plan.runs.clear();
  // Plain pointers: the compiler cannot tell the items' stores from the vectors' own, and
  // would read every vector again for each tween. Items are written in place: a whole item
  // built aside and copied in stalls on its own narrow stores.
  Entry* const entry = entries.data();
  PassItem* const items = plan.items.data();
  float* const progress = plan.progress.data();
  float* const curvedProgress = plan.curved.data();
  std::uint32_t* const curvedItems = plan.curvedItems.data();
  const double frameDelta = list == 0 ? fixedDelta : Time::deltaTime();
  const double realDelta = list == 0 ? fixedDelta : Time::unscaledDeltaTime();
  std::size_t count = 0;
  std::uint32_t curved = 0;
  const TweenRecord* runCurve = nullptr;  // the curve of the last run
  for (std::size_t j = 0; j < listed; ++j) {
    const Entry e = entry[j];
    TweenRecord& r = *e.record;
    if (r.generation != e.generation || r.listed != list) continue;
    if (count != j) entry[count] = e;
    const auto at = static_cast<std::uint32_t>(count++);
    PassItem& item = items[at];
    item.record = &r;
    item.slot = e.slot;
    item.generation = e.generation;
    item.time = r.position + (r.realtime ? realDelta : frameDelta);
    item.easeStamp = r.easeStamp;
    const bool plain = !r.paused && r.started && r.kind != TweenKind::Sequence && !r.customCurve &&
                       r.duration > 0.0 && item.time >= r.delay;
    if (!plain || (r.loops != kInfiniteLoops && item.time >= FullLength(r) - kTimeEpsilon)) {
      item.loop = 0;
      item.steady = false;
      continue;
    }
    const double played = (item.time - r.delay) / r.duration;  // in loops, not negative
    const double whole = static_cast<double>(static_cast<std::int64_t>(std::min(played, 1e9)));
    item.loop = static_cast<int>(whole);
    const double fraction = played - whole;
    const bool backward = r.loopType == LoopType::Yoyo && (item.loop & 1) == 1;
    const auto linear = static_cast<float>(backward ? 1.0 - fraction : fraction);
    progress[at] = linear;
    item.steady = true;
    // Progress in [0, 1] is its own linear ease.
    if (r.ease == Ease::Linear) continue;
    curvedProgress[curved] = linear;
    curvedItems[curved] = at;
    if (runCurve == nullptr || r.ease != runCurve->ease ||
        (HasShape(r.ease) && r.easeShape != runCurve->easeShape)) {
      plan.runs.push_back({curved, curved + 1, &r});
      runCurve = &r;
    } else {
      plan.runs.back().end = curved + 1;
    }
    ++curved;
  }
  entries.resize(count);
  plan.items.resize(count);
  plan.progress.resize(count);
  plan.curved.resize(curved);
  plan.curvedItems.resize(curved);
}

double TweenSystem::FullLength(const TweenRecord& r) {
  return r.loops == kInfiniteLoops ? kInfinity : r.delay + r.duration * r.loops;
}

bool TweenSystem::TargetGone(const TweenRecord& r) const {
  return (r.hasTarget && !r.target) || (IsTransformKind(r.kind) && !r.transform);
}

void TweenSystem::ResolveSpeed(TweenRecord& r, const PackedValue& from, const PackedValue& to) {
  const double speed = r.duration;
  r.duration = speed > 0.0 ? ChangeLength(r, from, to) / speed : 0.0;
  r.speedBased = false;
}

void TweenSystem::Start(std::uint32_t slot) {
  TweenRecord& r = Record(slot);
  r.started = true;
  StartValues(r, r.from, r.to);
  if (r.kind == TweenKind::Rotation || r.kind == TweenKind::LocalRotation) {
    r.turning = 0;
    for (int i = 0; i < 3; ++i) {
      if (r.from[i] != r.to[i]) {
        r.turning = static_cast<std::uint8_t>(r.turning | 1 << i);
      } else {
        r.fixedTurns[i] = HalfTurnOf(static_cast<float>(r.from[i]));
      }
    }
  }
  if (r.speedBased) ResolveSpeed(r, r.from, r.to);
  if (r.onStart) r.onStart();
}

void TweenSystem::Seek(std::uint32_t slot, double time) {
  TweenRecord& r = Record(slot);
  const std::uint32_t generation = r.generation;
  time = std::max(time, 0.0);
  if (!r.started) {
    if (TargetGone(r)) {
      Release(slot);
      return;
    }
    if (time < r.delay) {
      r.position = time;
      return;
    }
    Start(slot);
    if (!Alive(slot, generation)) return;
  }
  const bool finite = r.loops != kInfiniteLoops;
  const double full = FullLength(r);
  if (finite && time >= full - kTimeEpsilon) time = full;
  r.position = time;
  if (time < r.delay) {
    // Played back into its delay by a sequence: show the start value.
    r.atEnd = false;
    if (!ApplyProgress(slot, 0, 0.0) && Alive(slot, generation)) Release(slot);
    return;
  }
  const bool end = finite && time >= full;
  int loop = 0;
  double fraction = 1.0;
  if (end || r.duration <= 0.0) {
    loop = finite ? r.loops - 1 : 0;
  } else {
    const double played = (time - r.delay) / r.duration;  // in loops
    const double loops = std::floor(played);
    loop = static_cast<int>(std::min(loops, 1e9));
    fraction = played - loops;
  }
  if (!ApplyProgress(slot, loop, fraction)) {
    if (Alive(slot, generation)) Release(slot);
    return;
  }
  if (!Alive(slot, generation)) return;
  if (r.hasOnUpdate) {
    r.onUpdate();
    if (!Alive(slot, generation)) return;
  }
  if (!end) {
    r.atEnd = false;
    return;
  }
  if (r.atEnd) return;
  r.atEnd = true;
  if (r.onComplete) {
    r.onComplete();
    if (!Alive(slot, generation)) return;
  }
  if (r.parent == TweenRecord::kNoSlot) Release(slot);
}

bool TweenSystem::RecheckTargets(TweenRecord& r) {
  if ((IsTransformKind(r.kind) && !r.transform) || (r.hasTarget && !r.target)) return false;
  r.targetsCheckedAt = ObjectTable::ReleaseCount();
  return true;
}

bool TweenSystem::ApplyProgress(std::uint32_t slot, int loop, double fraction) {
  TweenRecord& r = Record(slot);
  if (!TargetsAlive(r)) return false;
  const bool backward = r.loopType == LoopType::Yoyo && loop % 2 == 1;
  ApplyEased(r, slot, loop, EaseOf(r, backward ? 1.0 - fraction : fraction));
  return true;
}

void TweenSystem::ApplyEased(TweenRecord& r, std::uint32_t slot, int loop, double eased) {
  Transform* t = r.moved;
  switch (r.kind) {
    case TweenKind::Value:
      if (r.setter) r.setter(Interpolate(r.valueType, r.from, r.to, eased));
      break;
    case TweenKind::Position:
      t->SetPosition(Unpack(r.from + (r.to - r.from) * eased));
      break;
    case TweenKind::LocalPosition:
      t->SetLocalPosition(Unpack(r.from + (r.to - r.from) * eased));
      break;
    case TweenKind::LocalScale:
      t->SetLocalScale(Unpack(r.from + (r.to - r.from) * eased));
      break;
    case TweenKind::Rotation:
      t->SetRotation(Turned(r, eased));
      break;
    case TweenKind::LocalRotation:
      t->SetLocalRotation(Turned(r, eased));
      break;
    case TweenKind::ShakePosition: {
      Vector3 p = Unpack(r.from) + r.shake.Offset(static_cast<float>(eased));
      if (r.snapping) p = glm::round(p);
      t->SetPosition(p);
      break;
    }
    case TweenKind::PunchScale:
      t->SetLocalScale(Unpack(r.from) + PunchOffset(Unpack(r.to), r.vibrato, r.elasticity,
                                                    static_cast<float>(eased)));
      break;
    case TweenKind::Sequence:
      ApplySequence(slot, loop, eased * r.duration);
      break;
  }
}

// The play head moves from where the last pass left it to `time` of loop `loop`. Crossing
// into a later loop finishes the current one first: a restart rewinds every step to its start,
// a yo-yo turns round at the end it reached.
void TweenSystem::ApplySequence(std::uint32_t slot, int loop, double time) {
  TweenRecord& r = Record(slot);
  const std::uint32_t generation = r.generation;
  if (loop < r.headLoop) {
    Rewind(slot);
    if (!Alive(slot, generation)) return;
    r.headLoop = 0;
  }
  if (loop != r.headLoop) {
    if (r.loopType == LoopType::Restart) {
      PlaySteps(slot, r.head, r.duration);
      if (!Alive(slot, generation)) return;
      Rewind(slot);
      if (!Alive(slot, generation)) return;
    } else {
      const double turn = r.headLoop % 2 == 0 ? r.duration : 0.0;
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
  const std::uint32_t generation = r.generation;
  // Steps cannot change once the sequence has started, so indices stay valid.
  const std::size_t count = r.steps.size();
  if (to >= from) {
    for (std::size_t i = 0; i < count; ++i) {
      const TweenRecord::Step& s = r.steps[i];
      if (s.start > to) break;
      if (s.child == TweenRecord::kNoSlot) {
        if (s.start > from && s.callback) {
          r.head = s.start;
          s.callback();
          if (!Alive(slot, generation)) return;
        }
        continue;
      }
      if (s.start + s.length <= from || !Alive(s.child, s.childGeneration)) continue;
      Seek(s.child, to - s.start);
      if (!Alive(slot, generation)) return;
    }
    return;
  }
  for (std::size_t i = count; i-- > 0;) {
    const TweenRecord::Step& s = r.steps[i];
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
  const std::uint32_t generation = r.generation;
  for (std::size_t i = r.steps.size(); i-- > 0;) {
    const TweenRecord::Step& s = r.steps[i];
    if (s.child == TweenRecord::kNoSlot || !Alive(s.child, s.childGeneration)) continue;
    TweenRecord& c = Record(s.child);
    if (c.kind == TweenKind::Sequence) {
      Rewind(s.child);
      c.headLoop = 0;
    } else if (c.started) {
      ApplyProgress(s.child, 0, 0.0);
    }
    if (!Alive(slot, generation)) return;
    c.position = 0.0;
    c.atEnd = false;
  }
  r.head = -1.0;
}

}  // namespace engine
