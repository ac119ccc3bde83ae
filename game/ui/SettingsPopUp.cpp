// The settings pop-up's switches and pop-in, the privacy page and the settings button.
#include "game/ui/SettingsPopUp.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/MusicSystem.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/VibrationSystem.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/PopUpSystem.hpp"

namespace OrvelGames::Systems::PopUps {
namespace {

using AudioSystems::MusicSystem::MusicSystem;
using AudioSystems::SoundSystem::SoundSystem;
using Vibration::VibrationSystem;

// Sets the settings switches from the systems that own each setting and passes later flips back to
// them. Both pop-ups scale their contents to zero in Initialize, then grow them to full size in
// AppearProgress through this shared tween, which ends at once when there is no panel. The privacy
// page and the settings pop-up are opened through PopUpSystem, which reuses a registered pop-up or
// creates one.
engine::Routine PopIn(engine::RectTransform* panel, float duration) {
  if (panel == nullptr) co_return;
  // OutBack carries the scale a little past 1 before it settles there.
  co_await engine::Tweens::Scale(panel->transform(), engine::Vector3(1.0f),
                                 engine::TweenDef{.duration = duration, .ease = engine::Ease::OutBack,
                                                  .update = engine::UpdateType::Frame})
      .WaitForCompletion();
}

}  // namespace

void SettingsPopUp::Initialize() {
  BasePopUp::Initialize();
  // The pop-in sets only its end scale, so the zero it grows from has to be in place beforehand.
  if (auto* panel = ContentsRectTransform()) panel->transform().SetLocalScale(engine::Vector3(0.0f));
  // The current state first, the handlers after it: the initial setting is no change.
  if (vibrationToggle) {
    vibrationToggle->SetIsOnWithoutNotify(Orvel::GetSystem<VibrationSystem>()->IsVibrationEnabled());
    // The listener captures this pop-up, so the toggle must not fire once the pop-up is gone. An
    // unassigned toggle is skipped together with its listener.
    vibrationToggle->onValueChanged.AddListener([this](bool value) { OnVibrationToggle(value); });
  }
  if (soundToggle) {
    soundToggle->SetIsOnWithoutNotify(Orvel::GetSystem<SoundSystem>()->IsSoundEnabled());
    soundToggle->onValueChanged.AddListener([this](bool value) { OnSoundToggle(value); });
  }
  if (musicToggle) {
    musicToggle->SetIsOnWithoutNotify(Orvel::GetSystem<MusicSystem>()->IsMusicEnabled());
    musicToggle->onValueChanged.AddListener([this](bool value) { OnMusicToggle(value); });
  }
  // The accessibility switches take the toggle's value, so they always show what is in force.
  auto* accessibility = Orvel::GetSystem<Accessibility::AccessibilitySystem>();
  if (colorBlindToggle) {
    colorBlindToggle->SetIsOnWithoutNotify(accessibility->ColorBlindMode());
    colorBlindToggle->onValueChanged.AddListener([this](bool value) { OnColorBlindToggle(value); });
  }
  if (reducedMotionToggle) {
    reducedMotionToggle->SetIsOnWithoutNotify(accessibility->ReducedMotion());
    reducedMotionToggle->onValueChanged.AddListener([this](bool value) { OnReducedMotionToggle(value); });
  }
  if (privacyPolicyButton) privacyPolicyButton->onClick.AddListener([this] { OnPrivacyPolicy(); });
}

// The toggle's value is not used: ChangeVibrationStatus takes no argument, so the system settles
// the new state itself. Switch and system must therefore agree before the flip, which the silent
// update in Initialize arranges.
void SettingsPopUp::OnVibrationToggle(bool) {
  auto* vibration = Orvel::GetSystem<VibrationSystem>();
  vibration->ChangeVibrationStatus();
  engine::Log::Info("Vibraiton status changed to: {}", vibration->IsVibrationEnabled());
}

void SettingsPopUp::OnSoundToggle(bool) {
  auto* sound = Orvel::GetSystem<SoundSystem>();
  // As with vibration, no value is passed; the log reads the state back from the system after the
  // change.
  sound->ChangeSoundStatus();
  engine::Log::Info("Music sound status changed to: {}", sound->IsSoundEnabled());
}

void SettingsPopUp::OnMusicToggle(bool) {
  auto* music = Orvel::GetSystem<MusicSystem>();
  music->ChangeMusicStatus();
  engine::Log::Info("Music sound status changed to: {}", music->IsMusicEnabled());
}

// Here the value itself is handed over, so a repeated call with the same value asks for the same
// setting.
void SettingsPopUp::OnColorBlindToggle(bool value) {
  Orvel::GetSystem<Accessibility::AccessibilitySystem>()->SetColorBlindMode(value);
  engine::Log::Info("Color blind mode changed to: {}", value);
}

void SettingsPopUp::OnReducedMotionToggle(bool value) {
  Orvel::GetSystem<Accessibility::AccessibilitySystem>()->SetReducedMotion(value);
  engine::Log::Info("Reduced motion changed to: {}", value);
}

// The settings pop-up is not closed here; a newly created privacy page becomes its parent's last
// child and so is drawn above it.
void SettingsPopUp::OnPrivacyPolicy() { Orvel::GetSystem<PopUpSystem>()->Show<PrivacyPolicyPopUp>(); }

// Waiting on the started routine makes the appear step last as long as the pop-in.
engine::Routine SettingsPopUp::AppearProgress() { co_await StartRoutine(PopIn(ContentsRectTransform(), APPEAR_DURATION)); }

void PrivacyPolicyPopUp::Initialize() {
  BasePopUp::Initialize();
  if (auto* panel = ContentsRectTransform()) panel->transform().SetLocalScale(engine::Vector3(0.0f));
}

engine::Routine PrivacyPolicyPopUp::AppearProgress() {
  // Borrowing the settings pop-up's duration keeps the two pop-ins at the same pace.
  co_await StartRoutine(PopIn(ContentsRectTransform(), SettingsPopUp::APPEAR_DURATION));
}

void SettingsPanel::_OpenSettingsPopUp() {
  auto* popUps = Orvel::GetSystem<PopUpSystem>();
  // ForceGet returns the registered pop-up if there is one, so pressing again does not stack a
  // second copy.
  Windows::IWindowExtentions::Show(popUps->ForceGet<SettingsPopUp>());
}

}  // namespace OrvelGames::Systems::PopUps
