// HeadlessPlatform: a platform without a window. Every frame lasts a fixed, chosen delta;
// pause, resume, quit, pointer and key events are scripted by the caller.
#pragma once

#include "engine/core/Platform.hpp"

#include <vector>

namespace engine {

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(double frameDelta = 1.0 / 60.0) : delta(frameDelta) {}

  void SetFrameDelta(double seconds) { delta = seconds; }
  double frameDelta() const { return delta; }
  // Makes only the next frame last `seconds` (a hitch).
  void SetNextFrameDelta(double seconds) { oneShotDelta = seconds; }

  // Delivered with the next frame's events.
  void QueuePause(bool paused) { pending.pause = paused; }
  void QueueQuit() { pending.quitRequested = true; }
  void QueuePointer(const PointerEvent& event) { pending.pointers.push_back(event); }
  void QueueKey(const KeyEvent& event) { pending.keys.push_back(event); }

  void PollEvents(PlatformEvents& out) override;
  double NextFrameDelta() override;
  bool headless() const override { return true; }

 private:
  double delta;
  double oneShotDelta = -1.0;
  PlatformEvents pending;
};

}  // namespace engine
