// Platform: what a backend (headless or windowed) gives the frame loop each frame, as plain
// data: pointer and key events, pause and quit requests, and the real time that passed.
// engine/platform/README.md lists what a backend must provide.
#pragma once

#include "engine/core/KeyCode.hpp"
#include "engine/math/Math.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int id = 0;               // stable for one finger (or the mouse) from down to up
  Vector2 position{0.0f};   // screen pixels, origin at the bottom left
  bool mouse = false;
};

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
};

// Room kept for a frame's pointer and key events and for the pointers down at once, so a run's
// first touch or key takes no heap memory.
inline constexpr std::size_t kReservedInputEvents = 16;

struct PlatformEvents {
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::optional<bool> pause;  // true: went to the background; false: came back
  bool quitRequested = false;

  void Clear() {
    pointers.clear();
    keys.clear();
    pause.reset();
    quitRequested = false;
  }
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Appends this frame's events.
  virtual void PollEvents(PlatformEvents& out) = 0;
  // Real seconds that the coming frame stands for.
  virtual double NextFrameDelta() = 0;
  // Called after the frame is rendered (swap buffers, pacing).
  virtual void EndFrame() {}
  virtual bool headless() const = 0;
};

}  // namespace engine
