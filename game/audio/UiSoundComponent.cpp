// Click sounds of the user interface.
#include "game/audio/UiSoundComponent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/SoundSystem.hpp"

namespace OrvelGames::Systems::AudioSystems::SoundSystem {

// Turns a click into one interface sound, passing it to SoundSystem::PlayUI, which applies the
// switch. An object without a Selectable counts as clickable, and a missing sound stops the click
// with a warning even if offSound is set.
void UiSoundComponent::OnPointerClick(const engine::PointerEventData&) {
  if (const auto* selectable = GetComponent<engine::Selectable>();
      selectable != nullptr && !selectable->IsInteractable()) {
    return;
  }
  if (sound == nullptr) {
    engine::Log::Warning("Sound has not been assigned to the {}", name());
    return;
  }
  const Sound* played = sound;
  if (const auto* toggle = GetComponent<engine::Toggle>();
      toggle != nullptr && offSound != nullptr && !IsOnAfterClick(*toggle)) {
    played = offSound;
  }
  Orvel::GetSystem<SoundSystem>()->PlayUI(played);
}

// Whichever of the two components comes first handles the click first. Say a toggle is on when
// clicked: listed earlier, it already reads off; listed later, it still reads on and is inverted.
// Both give false, so offSound plays.
bool UiSoundComponent::IsOnAfterClick(const engine::Toggle& toggle) const {
  // The object's click handlers run in component order.
  for (const auto& component : gameObject().GetAllComponents()) {
    if (component.get() == &toggle) {
      return toggle.isOn();
    }
    if (component.get() == this) {
      return !toggle.isOn();
    }
  }
  return toggle.isOn();
}

}  // namespace OrvelGames::Systems::AudioSystems::SoundSystem
