// UiSoundComponent: the sound of a button or toggle, played on the sound system's
// user-interface source when the element is clicked while interactable. On a toggle,
// `offSound` (when set) plays instead when the click turns it off.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/audio/Sound.hpp"

namespace engine {
class Toggle;
}

namespace OrvelGames::Systems::AudioSystems::SoundSystem {

class UiSoundComponent : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Set by the template; the assets are owned elsewhere.
  const Sound* sound = nullptr;
  const Sound* offSound = nullptr;

  void OnPointerClick(const engine::PointerEventData& data) override;

 private:
  // What the click leaves the toggle at, whether or not the toggle has handled it yet.
  bool IsOnAfterClick(const engine::Toggle& toggle) const;
};

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem
