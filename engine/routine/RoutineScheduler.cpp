// Routine scheduling: slots with generations for handles, resumption in start order.
#include "engine/routine/RoutineScheduler.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

// Each routine occupies a slot in records, and a handle pairs that slot with a generation, so it
// goes stale once the slot is freed. Start, Advance and ResumeWaitersOf run routines through
// Resume, which hands finished or stopped ones to Finish for destruction. A running routine may
// start or stop others, or itself, so one that is running is only marked for stopping, and Resume
// looks its record up again afterwards.
RoutineScheduler::RoutineScheduler() {
  // Room for the routines a level keeps running at once, so starting one allocates nothing.
  constexpr std::size_t ROUTINES = 256;
  records.reserve(ROUTINES);
  freeSlots.reserve(ROUTINES);
  order.reserve(ROUTINES);
  passOrder.reserve(ROUTINES);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle coroutine = routine.Release();
  if (!coroutine) return {};
  std::uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(records.size());
    records.push_back({});
  }
  Record& r = records[slot];
  r.coroutine = coroutine;
  r.owner = owner;
  r.alive = true;
  r.running = false;
  r.stopRequested = false;
  order.push_back(slot);
  // Built before Resume, because a routine that ends at once has its generation raised there; the
  // handle returned is then already stale.
  const RoutineHandle handle{slot, r.generation, this};
  Resume(slot);
  return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  if (h.scheduler != this || h.slot >= records.size()) return false;
  const Record& r = records[h.slot];
  return r.alive && !r.stopRequested && r.generation == h.generation;
}

std::size_t RoutineScheduler::RunningCount() const { return order.size(); }

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  Record& r = records[h.slot];
  // A coroutine may be destroyed only while suspended, so a routine that stops itself is marked,
  // and Resume finishes it when control returns.
  if (r.running) {
    r.stopRequested = true;
    return;
  }
  Finish(h.slot);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (std::size_t i = 0; i < order.size();) {
    const std::uint32_t slot = order[i];
    Record& r = records[slot];
    if (r.alive && r.owner == owner) {
      if (r.running) {
        r.stopRequested = true;
        ++i;
      } else {
        Finish(slot);  // removes order[i]
      }
    } else {
      ++i;
    }
  }
}

void RoutineScheduler::StopAll() {
  while (!order.empty()) {
    const std::uint32_t slot = order.back();
    if (records[slot].running) {
      records[slot].stopRequested = true;
      // Dropping the entry lets the loop end. Resume still finishes the routine later, and Finish
      // accepts a slot that is no longer in order.
      order.pop_back();
      continue;
    }
    Finish(slot);
  }
}

void RoutineScheduler::Finish(std::uint32_t slot) {
  Record& r = records[slot];
  if (!r.alive) return;
  r.alive = false;
  // Old handles stop matching: with slot 3 at generation 0, handle {3, 0} fails IsRunning once
  // this becomes 1.
  ++r.generation;
  Routine::Handle coroutine = r.coroutine;
  r.coroutine = nullptr;
  r.owner = nullptr;
  auto it = std::find(order.begin(), order.end(), slot);
  if (it != order.end()) order.erase(it);
  freeSlots.push_back(slot);
  // Destroying the frame may destroy objects that stop other routines: do it last.
  if (coroutine) coroutine.destroy();
}

void RoutineScheduler::Resume(std::uint32_t slot) {
  Record& r = records[slot];
  r.running = true;
  r.coroutine.promise().wait = WaitKind::None;
  r.coroutine.resume();
  Record& after = records[slot];  // records may have grown while the routine ran
  after.running = false;
  auto& promise = after.coroutine.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
      Log::Error("Routine ended by an unknown exception");
    }
    // Waiters are not resumed from here; a later Advance finds them due, as the handle they await
    // no longer runs.
    Finish(slot);
    return;
  }
  if (after.stopRequested || after.coroutine.done()) {
    const bool completed = !after.stopRequested;
    after.stopRequested = false;
    // Taken before Finish raises the generation, since waiters hold the handle with the old one.
    const RoutineHandle finished{slot, after.generation, this};
    Finish(slot);
    if (completed) ResumeWaitersOf(finished);
  }
}

void RoutineScheduler::ResumeWaitersOf(RoutineHandle finished) {
  // Waiters resume in the same pass as the routine they awaited.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t slot = order[i];
    Record& r = records[slot];
    if (!r.alive || r.running || r.stopRequested) continue;
    const auto& p = r.coroutine.promise();
    if (p.wait == WaitKind::Routine && p.awaited == finished) Resume(slot);
  }
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p, Pass pass) const {
  // The end-of-frame pass serves only this wait kind, and the switch below returns false for it,
  // so no wait is served by both passes.
  if (pass == Pass::EndOfFrame) return p.wait == WaitKind::EndOfFrame && Time::frameCount() >= p.readyFrame;
  if (Time::frameCount() < p.readyFrame) return false;
  switch (p.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      return Time::time() >= p.wakeTime;
    case WaitKind::RealSeconds:
      return Time::realtimeSinceStartup() >= p.wakeTime;
    case WaitKind::Until:
      // An empty predicate counts as met, here and for While, so it cannot hold a routine forever.
      return !p.predicate || p.predicate();
    case WaitKind::While:
      return !p.predicate || !p.predicate();
    case WaitKind::Routine:
      return !IsRunning(p.awaited);
    case WaitKind::None:
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::Advance(Pass pass) {
  // Routines started during this pass are not in the snapshot and wait for the next one.
  passOrder.clear();
  for (const std::uint32_t slot : order) passOrder.push_back({slot, records[slot].generation});
  for (const auto& [slot, generation] : passOrder) {
    Record& r = records[slot];
    // A routine resumed earlier in this pass may have ended this one and had its slot reused; the
    // generation tells the newcomer apart.
    if (!r.alive || r.generation != generation || r.running || r.stopRequested) continue;
    if (!IsDue(r.coroutine.promise(), pass)) continue;
    Resume(slot);
  }
}

}  // namespace engine
