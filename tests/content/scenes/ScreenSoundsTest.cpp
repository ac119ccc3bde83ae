// The real first scene's screens, pressed where a player presses them (pointer down and up on
// the element's screen rectangle, through the event system): their buttons click and their
// switches sound on and off on the recording audio device, through the templates the game
// ships; a button that cannot be pressed stays silent.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelList.hpp"
#include "content/registry.hpp"
#include "content/scenes/TitleAtLaunch.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/UiSoundComponent.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/PopUpSystem.hpp"
#include "game/ui/SettingsPopUp.hpp"
#include "game/ui/WindowSystem.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

using namespace OrvelGames::Systems;
using AudioSystems::SoundType;

// Brings the shipped game up to its title screen for each test and offers presses that report
// which clips they started. The tests compare those with the clips the sound system holds for each
// kind.
class ScreenSounds : public ::testing::Test {
 protected:
  engine::testing::World world;
  // Borrowed pointers, set in SetUp: the audio output owns the device and the scene owns the
  // title.
  engine::NullAudioDevice* device = nullptr;
  OrvelGames::UI::MainMenuWindow* title = nullptr;

  void SetUp() override {
    RegisterAll();
    // The level list has to be chosen before the scene loads, because the start-up loads the first
    // level from it.
    LevelAssets::UseList(LevelList::ShippedPath());
    engine::SceneManager::LoadScene(kFirstScene);
    world.Step();
    // The cast gives null if the output in force is not the recording device, and the test then
    // stops here.
    device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioOutput::Instance().device());
    ASSERT_NE(device, nullptr);
    title = Orvel::GetSystem<Windows::WindowSystem>()->Get<OrvelGames::UI::MainMenuWindow>();
    ASSERT_NE(title, nullptr);
    // Waits until the title is fully shown and the start-up screen is gone, so that no press falls
    // on a screen that is still changing.
    ASSERT_TRUE(world.StepUntil(
        [&] {
          return !TitleAtLaunch::Holding() && title->IsVisible() && !title->IsAppearing() &&
                 engine::FindObjectOfType<OrvelGames::UI::GameOpenLoadings::GameOpenLoading>() == nullptr;
        },
        1200));
  }

  // Takes the name from the sound system itself, so the tests still hold when the content gives a
  // kind another clip.
  static std::string ClipOf(SoundType type) {
    return Orvel::GetSystem<AudioSystems::SoundSystem::SoundSystem>()->GetSoundData("", type)->Clip()->Name();
  }

  // Returns the first match by name. It throws when there is none, since a reference cannot be
  // null, and the message then names the missing element.
  static engine::RectTransform& Named(engine::Component& under, const std::string& name) {
    for (auto* rect : under.GetComponentsInChildren<engine::RectTransform>()) {
      if (rect->name() == name) return *rect;
    }
    throw std::runtime_error("no " + name + " under " + under.name());
  }

  // The clips started by one press on the middle of the element.
  std::vector<std::string> Press(engine::RectTransform& rect) {
    const engine::Rect r = rect.GetScreenRect();
    const engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Forgets what was played earlier, so the result holds this press alone.
    device->ClearPlayed();
    // Down and up are sent in separate frames, so the event system sees the pointer pressed before
    // it is released.
    world.platform().QueuePointer({.phase = engine::PointerPhase::Down, .id = 1, .position = at, .mouse = true});
    world.Step();
    world.platform().QueuePointer({.phase = engine::PointerPhase::Up, .id = 1, .position = at, .mouse = true});
    world.Step();
    std::vector<std::string> clips;
    for (const auto& record : device->Played()) {
      // Only one-shot plays count, which keeps a looping track out of the result.
      if (record.oneShot) clips.push_back(record.clip);
    }
    return clips;
  }

  // Every button and switch under `root` has its sound from the scene's sound system (but a
  // pop-up's dimmed background, whose tap dismisses it silently).
  static void ExpectEveryElementSounds(engine::Component& root) {
    for (auto* selectable : root.GetComponentsInChildren<engine::Selectable>(true)) {
      // The root's own selectable is the dimmed background, so it is skipped by its game object.
      if (&selectable->gameObject() == &root.gameObject()) continue;
      const auto* sound = selectable->GetComponent<AudioSystems::SoundSystem::UiSoundComponent>();
      // A failed assertion leaves only this helper; the calling test goes on.
      ASSERT_NE(sound, nullptr) << selectable->name() << " under " << root.name();
      EXPECT_NE(sound->sound, nullptr) << selectable->name() << " under " << root.name();
      // A switch needs a second sound for being turned off, which a plain button does not have.
      if (dynamic_cast<engine::Toggle*>(selectable) != nullptr) {
        EXPECT_NE(sound->offSound, nullptr) << selectable->name();
      }
    }
  }

  // Opens the pop-up through the title's button, which must click. The pop-up is looked up again
  // in each frame because it may not exist at first. The result can be null after a failed wait,
  // so the caller has to check it.
  PopUps::SettingsPopUp* OpenSettings() {
    EXPECT_EQ(Press(Named(*title, "SettingsButton")), std::vector{ClipOf(SoundType::ButtonClick)});
    auto* popUps = Orvel::GetSystem<PopUps::PopUpSystem>();
    PopUps::SettingsPopUp* settings = nullptr;
    EXPECT_TRUE(world.StepUntil(
        [&] {
          settings = popUps->Get<PopUps::SettingsPopUp>();
          return settings != nullptr && settings->IsVisible() && !settings->IsAppearing();
        },
        120));
    return settings;
  }
};

TEST_F(ScreenSounds, TheTitlesButtonsClickAndOneThatCannotBePressedIsSilent) {
  engine::RectTransform& play = Named(*title, "PlayButton");
  play.GetComponent<engine::Button>()->SetInteractable(false);
  EXPECT_TRUE(Press(play).empty());
  EXPECT_TRUE(title->IsVisible()) << "a button that cannot be pressed does nothing";

  // The same press on the same spot now clicks and starts the game, which shows that the silence
  // before came from the disabled button and not from a press that missed it.
  play.GetComponent<engine::Button>()->SetInteractable(true);
  EXPECT_EQ(Press(play), std::vector{ClipOf(SoundType::ButtonClick)});
  EXPECT_TRUE(world.StepUntil([&] { return !title->IsVisible(); }, 300)) << "the press started the game";
}

TEST_F(ScreenSounds, TheSettingsSwitchesSoundOnAndOffAndSoundSwitchedOffSilencesTheButtons) {
  ExpectEveryElementSounds(*title);
  PopUps::SettingsPopUp* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  ExpectEveryElementSounds(*settings);
  const std::string on = ClipOf(SoundType::ToggleButtonEnabled);
  const std::string off = ClipOf(SoundType::ToggleButtonDisabled);
  // With one clip for both kinds, the checks below could not tell on from off.
  ASSERT_NE(on, off);

  // A switch's row and the state it must have after the press that is measured.
  struct Case {
    const char* row;
    bool onAfter;
  };
  for (const Case& c : {Case{"MusicRow", false}, Case{"MusicRow", true}, Case{"VibrationRow", true},
                        Case{"VibrationRow", false}}) {
    SCOPED_TRACE(std::string(c.row) + (c.onAfter ? " on" : " off"));
    engine::RectTransform& row = Named(*settings, c.row);
    engine::RectTransform& toggle = Named(row, "Switch");
    // For MusicRow with onAfter false, a switch that is already off is first pressed on, without
    // checking that sound; the measured press then turns it off.
    if (c.onAfter == toggle.GetComponent<engine::Toggle>()->isOn()) Press(toggle);  // start from the other side
    EXPECT_EQ(Press(toggle), std::vector{c.onAfter ? on : off});
    EXPECT_EQ(toggle.GetComponent<engine::Toggle>()->isOn(), c.onAfter);
  }

  // Sound comes last because nothing can be heard after it. The close button has a sound, as
  // checked above, yet its press must now start no clip.
  engine::RectTransform& sound = Named(Named(*settings, "SoundRow"), "Switch");
  ASSERT_TRUE(sound.GetComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(Press(sound).empty()) << "the switch that turns sound off is heard no more";
  EXPECT_FALSE(Orvel::GetSystem<AudioSystems::SoundSystem::SoundSystem>()->IsSoundEnabled());
  EXPECT_TRUE(Press(Named(*settings, "CloseButton")).empty());
}

}  // namespace
}  // namespace content
