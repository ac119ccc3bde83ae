// SettingsPopUp: the switches for vibration, sound and music, the accessibility switches
// (colour-blind symbols, reduced motion), and the privacy policy. Each opening builds a fresh
// pop-up that reads the switches once; it pops in from scale 0.
// The template lays the switches out as a list of rows that more switches can join.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/ui/BasePopUp.hpp"

namespace engine {
class Toggle;
}

namespace OrvelGames::Systems::PopUps {

class SettingsPopUp : public BasePopUp {
 public:
  static constexpr float APPEAR_DURATION = 0.3f;  // seconds of the panel's pop-in

  engine::Ref<engine::Toggle> vibrationToggle;
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Toggle> colorBlindToggle;
  engine::Ref<engine::Toggle> reducedMotionToggle;
  engine::Ref<engine::Button> privacyPolicyButton;

 protected:
  void Initialize() override;
  engine::Routine AppearProgress() override;

 private:
  void OnVibrationToggle(bool value);
  void OnSoundToggle(bool value);
  void OnMusicToggle(bool value);
  void OnColorBlindToggle(bool value);
  void OnReducedMotionToggle(bool value);
  void OnPrivacyPolicy();
};

// The privacy policy as a page of text, opened from the settings.
class PrivacyPolicyPopUp : public BasePopUp {
 protected:
  void Initialize() override;
  engine::Routine AppearProgress() override;
};

// On a main screen's settings button.
class SettingsPanel : public engine::Component {
 public:
  void _OpenSettingsPopUp();
};

}  // namespace OrvelGames::Systems::PopUps
