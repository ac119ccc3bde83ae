// Keyboard state from key events.
#include "engine/input/Keyboard.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

// Rebuilds the press and release sets from each batch of events and carries the held set over, so
// a key tapped within one batch reads as pressed and released but not held.
Keyboard& Keyboard::Instance() { return Engine::Instance().Get<Keyboard>(); }

void Keyboard::OnPlatformEvents(const PlatformEvents& events) {
  pressed.reset();
  released.reset();
  for (const KeyEvent& e : events.keys) {
    if (!Valid(e.key)) continue;
    const auto bit = static_cast<std::size_t>(e.key);
    if (e.down && !held.test(bit)) {
      held.set(bit);
      pressed.set(bit);
    } else if (!e.down && held.test(bit)) {
      held.reset(bit);
      released.set(bit);
    }
  }
}

}  // namespace engine
