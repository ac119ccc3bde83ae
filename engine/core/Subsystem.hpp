// Subsystem: a module that takes part in the frame (tweens, physics, input, rendering...).
// Engine::Get<T>() creates one on first use; its hooks run at fixed points of Engine::Step.
#pragma once

namespace engine {

struct PlatformEvents;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Step 1: after the platform's events are polled.
  virtual void OnPlatformEvents(const PlatformEvents&) {}
  // Step 3: once per fixed sub-step of game time, lowest fixedOrder() first.
  virtual void FixedStep(float) {}
  virtual int fixedOrder() const { return 0; }
  // Step 6: after the routines of the frame.
  virtual void FrameUpdate() {}
  // Step 10.
  virtual void Render() {}
};

}  // namespace engine
