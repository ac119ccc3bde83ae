// Accessibility switches: queries that create nothing.
#include "game/core/AccessibilitySystem.hpp"

#include "game/core/Orvel.hpp"

namespace OrvelGames::Systems::Accessibility {

// Both queries look the system up on each call and keep no pointer, so they follow it as it is
// registered and removed; the null test guards the read.
bool AccessibilitySystem::ColorBlindModeOn() {
  const auto* system = Orvel::FindRegisteredSystem<AccessibilitySystem>();
  return system != nullptr && system->ColorBlindMode();
}

bool AccessibilitySystem::ReducedMotionOn() {
  const auto* system = Orvel::FindRegisteredSystem<AccessibilitySystem>();
  return system != nullptr && system->ReducedMotion();
}

}  // namespace OrvelGames::Systems::Accessibility
