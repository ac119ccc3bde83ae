// AccessibilitySystem: the player's accessibility switches, saved with the settings under
// keys of their own.
//   - Colour-blind mode: every vehicle body colour also carries its own roof symbol.
//   - Reduced motion: hit shakes (and, where they exist, camera shakes, UI punches and
//     confetti) stay still; their durations, and so every timing of the game, are unchanged.
// Readers that must not create the system (a board in a test world) use the static
// queries, which read "off" while no system is registered.
#pragma once

#include "game/core/BaseSystem.hpp"
#include "game/persistence/SavedAs.hpp"

#include <tuple>

namespace OrvelGames::Systems::Accessibility {

class AccessibilitySystem : public BaseSystem<AccessibilitySystem> {
 public:
  bool ColorBlindMode() const { return colorBlindMode; }
  void SetColorBlindMode(bool on) { colorBlindMode = on; }
  bool ReducedMotion() const { return reducedMotion; }
  void SetReducedMotion(bool on) { reducedMotion = on; }

  static bool ColorBlindModeOn();
  static bool ReducedMotionOn();
  // The factor hit shakes and punches are scaled by: 0 with reduced motion, else 1.
  static float MotionScale() { return ReducedMotionOn() ? 0.0f : 1.0f; }

  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Accessibility.ColorBlindMode", &AccessibilitySystem::colorBlindMode},
                      SavedAs{"Orvel.Accessibility.ReducedMotion", &AccessibilitySystem::reducedMotion}};
  }

 private:
  bool colorBlindMode = false;
  bool reducedMotion = false;
};

}  // namespace OrvelGames::Systems::Accessibility
