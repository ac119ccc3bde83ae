// Finger tracking and notification.
#include "engine/input/TouchGestures.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SmallBlocks.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

TouchGestures& TouchGestures::Instance() { return Engine::Instance().Get<TouchGestures>(); }

TouchGestures::TouchGestures() {
  for (auto* list : {&tracked, &frameFingers}) list->reserve(kReservedInputEvents);
  for (auto* list : {&frameEvents, &injected}) list->reserve(kReservedInputEvents);
}

void TouchGestures::AddSource(PointerSource& source) {
  if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void TouchGestures::RemoveSource(PointerSource& source) { std::erase(sources, &source); }

Finger* TouchGestures::FindDown(int pointerId) const {
  for (const auto& f : tracked) {
    if (f->down && f->pointerId == pointerId) return f.get();
  }
  return nullptr;
}

// A finger and its count in one reused block (released FingerRefs still read as null: the
// block is reused only once the last of them is gone).
struct TouchGestures::NewFinger : Finger {
  NewFinger(int id, bool mouse, const Vector2& at) : Finger(id, mouse, at) {}
};

const Finger* TouchGestures::FindFinger(int pointerId) const { return FindDown(pointerId); }

void TouchGestures::OnPlatformEvents(const PlatformEvents& events) {
  std::erase_if(tracked, [](const auto& f) { return !f->down; });
  const float dt = Time::unscaledDeltaTime();
  for (const auto& f : tracked) {
    f->lastPosition = f->position;
    f->seconds += dt;
    f->downThisFrame = false;
  }

  frameEvents.assign(events.pointers.begin(), events.pointers.end());
  frameEvents.insert(frameEvents.end(), injected.begin(), injected.end());
  injected.clear();
  polled = sources;  // a copy: a source may add or remove sources; assigning keeps the storage
  for (PointerSource* source : polled) source->PollPointers(frameEvents);
  for (const PointerEvent& e : frameEvents) Apply(e);

  // A snapshot: listeners may inject, add or remove listeners, but not change this frame.
  std::vector<std::shared_ptr<Finger>>& frame = frameFingers;
  frame = tracked;
  for (const auto& f : frame) {
    if (f->downThisFrame) downEvent.Invoke(*f);
  }
  for (const auto& f : frame) updateEvent.Invoke(*f);
  for (const auto& f : frame) {
    if (f->upThisFrame) upEvent.Invoke(*f);
  }
  frame.clear();
}

void TouchGestures::Apply(const PointerEvent& e) {
  Finger* finger = FindDown(e.id);
  switch (e.phase) {
    case PointerPhase::Down:
      if (finger == nullptr) {
        tracked.push_back(SmallBlocks::MakeShared<NewFinger>(e.id, e.mouse, e.position));
      } else {
        // A repeated down without an up: the platform lost the up; keep the finger.
        finger->position = e.position;
      }
      break;
    case PointerPhase::Move:
      // Moves of a pointer that is not down (mouse hover) are not fingers.
      if (finger != nullptr) finger->position = e.position;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (finger == nullptr) break;
      // A cancel may carry no meaningful position: the finger stays where it was.
      if (e.phase == PointerPhase::Up) finger->position = e.position;
      finger->down = false;
      finger->upThisFrame = true;
      finger->wasCancelled = e.phase == PointerPhase::Cancel;
      break;
  }
}

}  // namespace engine
