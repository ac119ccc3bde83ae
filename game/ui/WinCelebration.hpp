// WinCelebration: the won screen's party, played each time its object is enabled: the banner
// drops in, the stars pop one after another, the glow turns, and confetti bursts from the top
// and tumbles down. Made of UI tweens only; everything it moves is its own child.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace engine {
class RectTransform;
}

namespace OrvelGames::UI {

class WinCelebration : public engine::Component {
 public:
  static constexpr int CONFETTI_COUNT = 48;

  engine::Ref<engine::RectTransform> banner;
  engine::Ref<engine::RectTransform> glow;
  std::vector<engine::Ref<engine::RectTransform>> stars;
  // The area the confetti falls through (the window's full-screen rectangle).
  engine::Ref<engine::RectTransform> confettiArea;

  void OnEnable() override;
  void OnDisable() override;

  // Confetti pieces falling now.
  int ConfettiInFlight() const;

 private:
  void Burst();
  void StopAll();

  std::vector<engine::Ref<engine::RectTransform>> confetti;
};

}  // namespace OrvelGames::UI
