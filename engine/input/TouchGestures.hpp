// TouchGestures: turns the frame's pointer events (mouse and touch alike) into fingers and
// notifies listeners, in step 1 of the frame:
//   finger down    once, the frame a finger touches
//   finger update  every frame for every finger that is down, moved or not; also on the
//                  frame it goes up, so the updates' deltas add up to its whole movement
//   finger up      once, the frame it leaves (or is cancelled)
// Within a frame all downs come first, then all updates, then all ups, each in the order
// the fingers went down. The same Finger object stands for a finger from its down to the
// frame after its up, when it is released (FingerRefs to it turn null).
// Events come from the platform, then from Inject, then from the pointer sources, and all
// go through the same processing; pointerEvents() lists them for other consumers (UI).
#pragma once

#include "engine/core/Platform.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/input/Finger.hpp"
#include "engine/input/FingerEvent.hpp"
#include "engine/input/PointerSource.hpp"

#include <memory>
#include <vector>

namespace engine {

class TouchGestures final : public Subsystem {
 public:
  // The engine's instance, created on first use (fingers that went down before are not seen).
  static TouchGestures& Instance();

  TouchGestures();

  FingerEvent& OnFingerDown() { return downEvent; }
  FingerEvent& OnFingerUpdate() { return updateEvent; }
  FingerEvent& OnFingerUp() { return upEvent; }

  // Fingers that are down, and those that went up this frame, in the order they went down.
  const std::vector<std::shared_ptr<Finger>>& fingers() const { return tracked; }
  // The finger with this pointer id that is down, or null.
  const Finger* FindFinger(int pointerId) const;

  // This frame's pointer events in the order they were processed.
  const std::vector<PointerEvent>& pointerEvents() const { return frameEvents; }

  // Processed with the next frame's events, after the platform's.
  void Inject(const PointerEvent& event) { injected.push_back(event); }
  // A source stays registered until removed; it must remove itself before it is destroyed.
  void AddSource(PointerSource& source);
  void RemoveSource(PointerSource& source);

  void OnPlatformEvents(const PlatformEvents& events) override;

 private:
  struct NewFinger;
  Finger* FindDown(int pointerId) const;
  void Apply(const PointerEvent& event);

  FingerEvent downEvent;
  FingerEvent updateEvent;
  FingerEvent upEvent;
  std::vector<std::shared_ptr<Finger>> tracked;
  std::vector<PointerEvent> frameEvents;
  std::vector<PointerEvent> injected;
  std::vector<PointerSource*> sources;
  // Per-frame snapshots, kept so their storage is reused.
  std::vector<PointerSource*> polled;
  std::vector<std::shared_ptr<Finger>> frameFingers;
};

}  // namespace engine
