// SoundComponent and UiSoundComponent on real objects and real clicks: a component without
// sounds removes itself, the audioable settings reach the source, buttons click and toggles
// sound on or off whatever the order of their components.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/SoundComponent.hpp"
#include "game/audio/UiSoundComponent.hpp"
#include "tests/game/audio/AudioWorld.hpp"

namespace OrvelGames::Systems::AudioSystems::testing {
namespace {

using SoundSystem::SoundComponent;
using SoundSystem::UiSoundComponent;

// Compares the whole text of an entry, so an expected message must match to the character, leading
// space and closing dots included. It looks through everything captured so far, whichever step
// logged it.
bool Logged(std::string_view text) {
  for (const auto& entry : engine::Log::Captured()) {
    if (entry.text == text) return true;
  }
  return false;
}

// The world is the first base, so it is built before toggleOff and torn down after it.
class SoundComponents : public AudioWorld, public ::testing::Test {
 protected:
  // PlayedClips reports the clip and not the name given here, so playing this sound shows up as
  // "Other", never as "Off".
  Sound toggleOff{{.type = SoundType::ToggleButtonDisabled, .name = "Off", .clip = other}};

  // A 200 x 200 element in the middle of the screen.
  engine::GameObject& Element(const char* name) {
    // Each call builds a canvas of its own and returns the child element. Removing an element
    // completely therefore means destroying its root.
    engine::RectTransform& canvas = engine::RectTransform::Create("Canvas");
    canvas.gameObject().AddComponent<engine::Canvas>();
    engine::RectTransform& rect = engine::RectTransform::Create(name, &canvas);
    rect.SetSizeDelta({200.0f, 200.0f});
    rect.gameObject().AddComponent<engine::Image>();
    return rect.gameObject();
  }
  void Tap() {
    // The middle of a 1080 x 1920 screen, where Element puts its square. Down and up share the
    // position, so the pointer never moves, and each gets its own step so that they arrive in
    // separate frames.
    const engine::Vector2 at{540.0f, 960.0f};
    world.platform().QueuePointer({.phase = engine::PointerPhase::Down, .id = 1, .position = at});
    world.Step();
    world.platform().QueuePointer({.phase = engine::PointerPhase::Up, .id = 1, .position = at});
    world.Step();
  }
};

TEST_F(SoundComponents, WithoutSoundsTheComponentRemovesItselfAtStart) {
  engine::GameObject* object = engine::GameObject::Create("Crate");
  object->AddComponent<SoundComponent>();
  // The component is still there after AddComponent; the step runs its start, where it finds no
  // sounds. Neither it nor an audio source may stay behind on the object.
  world.Step();
  EXPECT_EQ(object->GetComponent<SoundComponent>(), nullptr);
  EXPECT_EQ(object->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_TRUE(Logged(" Sound Component of gameobject: Crate does not have sound, destroying component..."));
}

TEST_F(SoundComponents, AtStartTheSourceTakesTheFirstClipTheGroupAndTheAudioableSettings) {
  AudioableData data;
  data.priority = 10;
  data.volume = 0.6f;
  data.stereoPan = -0.5f;
  data.threeDSoundSettings.distanceMax = 40.0f;
  data.threeDSoundSettings.distanceCurve = {{0.0f, 1.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}};
  engine::GameObject* object = engine::GameObject::Create("Horn");
  auto* component = object->AddComponent<SoundComponent>();
  // Settings and sounds are filled in before the first step, because the source is set up from
  // them at start.
  component->audioableData = &data;
  // The order counts: the clip of the first entry becomes the clip of the source, which is why
  // click is expected below.
  component->sounds = {&clickSound, &namedToggle};
  world.Step();

  engine::AudioSource* source = component->AudioSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Clip(), click);
  EXPECT_EQ(source->OutputAudioMixerGroup(), soundGroup);
  EXPECT_FALSE(source->PlayOnAwake());
  EXPECT_EQ(source->Priority(), 10);
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
  EXPECT_FLOAT_EQ(source->PanStereo(), -0.5f);
  EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(source->MaxDistance(), 40.0f);
  EXPECT_EQ(source->RolloffMode(), engine::AudioRolloffMode::Custom);
  // One key for each of the three points of distanceCurve, which also explains the Custom rolloff
  // mode.
  EXPECT_EQ(source->CustomRolloffCurve().size(), 3u);

  // Play chooses by type, not by position in the list: ToggleButtonEnabled finds the second sound,
  // while CurrencyUpdate matches neither and adds nothing to the played clips.
  component->Play(SoundType::ToggleButtonEnabled);
  component->Play(SoundType::CurrencyUpdate);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"ToggleOn"}));
}

TEST_F(SoundComponents, AButtonClicksOnlyWhileInteractableAndWarnsWithoutASound) {
  engine::GameObject& object = Element("PlayButton");
  auto* button = object.AddComponent<engine::Button>();
  auto* ui = object.AddComponent<UiSoundComponent>();
  // No sound is assigned yet, so this tap may only warn. The single "Click" checked after the
  // second tap proves that this one played nothing.
  Tap();
  EXPECT_TRUE(Logged("Sound has not been assigned to the PlayButton"));
  ui->sound = &clickSound;
  Tap();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Click"}));
  button->SetInteractable(false);
  Tap();
  // The record is not cleared in this test, so a size still at 1 means the third tap was silent.
  EXPECT_EQ(audioDevice->Played().size(), 1u);
}

TEST_F(SoundComponents, AToggleSoundsItsNewStateWhicheverComponentComesFirst) {
  for (const bool soundFirst : {false, true}) {
    SCOPED_TRACE(soundFirst ? "sound component first" : "toggle first");
    // Both turns of the loop share one audio device, so the clips of the first turn must go before
    // the second is checked.
    audioDevice->ClearPlayed();
    engine::GameObject& object = Element("SoundToggle");
    // Left null when the toggle is to come first; the sound component is then added after it.
    UiSoundComponent* ui = soundFirst ? object.AddComponent<UiSoundComponent>() : nullptr;
    object.AddComponent<engine::Toggle>();
    if (ui == nullptr) ui = object.AddComponent<UiSoundComponent>();
    ui->sound = &namedToggle;
    ui->offSound = &toggleOff;
    // The toggle starts off: the first tap turns it on and plays sound, the second turns it off
    // and plays offSound, whose clip is "Other".
    Tap();
    Tap();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"ToggleOn", "Other"}));
    // Destroys the canvas together with its toggle, at once. Otherwise the toggle of the first
    // turn would still lie under the tap position in the second.
    engine::DestroyImmediate(&object.transform().root().gameObject());
  }
}

}  // namespace
}  // namespace OrvelGames::Systems::AudioSystems::testing
