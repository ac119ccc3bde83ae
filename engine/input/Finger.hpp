// Finger: one touch (or the mouse button) from the frame it goes down to the frame it goes
// up, as TouchGestures tracks it, and FingerRef, a handle that reads as null once the
// finger's record is released (the frame after it went up).
#pragma once

#include "engine/math/Math.hpp"

#include <cstddef>
#include <memory>

namespace engine {

// Scaled units are density-independent pixels: one unit is 1/kReferenceDpi inch on any
// screen, so a threshold in scaled units is the same physical distance everywhere.
inline constexpr float kReferenceDpi = 160.0f;  // dots per inch at which 1 scaled unit = 1 pixel

// Scaled units per screen pixel on the current screen (1 when the density is unknown).
float ScaledUnitsPerPixel();

class Finger : public std::enable_shared_from_this<Finger> {
 public:
  Finger(const Finger&) = delete;
  Finger& operator=(const Finger&) = delete;

  // The platform's pointer id (stable from down to up).
  int index() const { return pointerId; }
  bool mouse() const { return isMouse; }

  // False from the frame the finger went up (or was cancelled).
  bool isDown() const { return down; }
  bool wentDown() const { return downThisFrame; }
  bool wentUp() const { return upThisFrame; }
  bool cancelled() const { return wasCancelled; }
  // Unscaled seconds since the finger went down.
  float age() const { return seconds; }

  // Screen pixels, origin at the bottom left.
  const Vector2& screenPosition() const { return position; }
  // Where the finger was at the previous update (where it went down, on its first one).
  const Vector2& lastScreenPosition() const { return lastPosition; }
  const Vector2& startScreenPosition() const { return startPosition; }

  // Movement since the previous update, in pixels and in scaled units.
  Vector2 ScreenDelta() const { return position - lastPosition; }
  Vector2 ScaledDelta() const { return ScreenDelta() * ScaledUnitsPerPixel(); }
  // Movement since the finger went down, in pixels and in scaled units.
  Vector2 SwipeScreenDelta() const { return position - startPosition; }
  Vector2 SwipeScaledDelta() const { return SwipeScreenDelta() * ScaledUnitsPerPixel(); }

 private:
  friend class TouchGestures;
  Finger(int id, bool mouse, const Vector2& at)
      : pointerId(id), isMouse(mouse), position(at), lastPosition(at), startPosition(at) {}

  int pointerId;
  bool isMouse;
  bool down = true;
  bool downThisFrame = true;
  bool upThisFrame = false;
  bool wasCancelled = false;
  float seconds = 0.0f;
  Vector2 position;
  Vector2 lastPosition;
  Vector2 startPosition;
};

// Keep one of these, not a Finger pointer, wherever a finger is remembered across frames:
// a released finger's memory may hold a later finger.
class FingerRef {
 public:
  FingerRef() = default;
  FingerRef(std::nullptr_t) {}
  FingerRef(const Finger& finger) : ptr(finger.weak_from_this()) {}

  const Finger* Get() const { return ptr.lock().get(); }
  const Finger* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { ptr.reset(); }

  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const Finger& finger) const { return Get() == &finger; }
  bool operator==(const FingerRef& other) const { return Get() == other.Get(); }

 private:
  std::weak_ptr<const Finger> ptr;
};

}  // namespace engine
