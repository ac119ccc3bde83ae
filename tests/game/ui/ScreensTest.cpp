// The screens' own parts on a headless engine: the start-up bar, pop-ups and the settings
// switches, feedbacks, and the safe-area panel.
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/MusicSystem.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/VibrationSystem.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/GameOpenLoadingEvents.hpp"
#include "game/core/events/SceneEvents.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/ui/FeedbackSystem.hpp"
#include "game/ui/Feedbacks.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "game/ui/PopUpSystem.hpp"
#include "game/ui/SafeArea.hpp"
#include "game/ui/SettingsPopUp.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace OrvelGames::Systems::testing {
namespace {

using engine::testing::World;

// The first scene's systems and a pop-up host, with the settings pop-up's template.
class ScreensWorld {
 public:
  // Builds the first scene by hand. The templates are functions that assemble an object when one
  // is needed, each listed under the window type it is for.
  explicit ScreensWorld(engine::testing::WorldOptions options = {}) : world(options) {
    engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
    engine::GameObject::Create("SaveSystem")->AddComponent<SaveSystem>();
    auto* windows = engine::GameObject::Create("WindowSystem")->AddComponent<Windows::WindowSystem>();
    windows->WindowPrefabs().push_back(Windows::WindowPrefab::Of<UI::StaticMainCanvas>(engine::PrefabRegistry::Register(
        "Host", [](engine::GameObject& root) {
          engine::RectTransform& rect = engine::RectTransform::Of(root);
          root.AddComponent<engine::Canvas>();
          root.AddComponent<engine::CanvasGroup>();
          root.AddComponent<UI::StaticMainCanvas>();
          // Pop-ups are placed under this child and not under the canvas root, which the
          // background tap test checks through SafeAreaRectTransform.
          engine::RectTransform::Create("SafeArea", &rect).gameObject().AddComponent<SafeAreaContents::SafeArea>();
        })));
    auto* popUps = engine::GameObject::Create("PopUpSystem")->AddComponent<PopUps::PopUpSystem>();
    popUps->popupPrefabs().push_back(Windows::WindowPrefab::Of<PopUps::SettingsPopUp>(
        engine::PrefabRegistry::Register("Settings", [](engine::GameObject& root) {
          engine::RectTransform& rect = engine::RectTransform::Of(root);
          root.AddComponent<engine::CanvasGroup>();
          root.AddComponent<engine::Image>();
          root.AddComponent<engine::Button>();
          auto* popUp = root.AddComponent<PopUps::SettingsPopUp>();
          engine::RectTransform& panel = engine::RectTransform::Create("Panel", &rect);
          panel.gameObject().AddComponent<PopUps::PopUpPanel>();
          // Makes a named switch on the panel. The pop-up gets each one through its field, so the
          // names serve only to tell the objects apart.
          auto toggle = [&](const char* name) {
            return engine::RectTransform::Create(name, &panel).gameObject().AddComponent<engine::Toggle>();
          };
          popUp->soundToggle = toggle("Sound");
          popUp->musicToggle = toggle("Music");
          popUp->vibrationToggle = toggle("Vibration");
          popUp->colorBlindToggle = toggle("ColorBlind");
          popUp->reducedMotionToggle = toggle("ReducedMotion");
        })));
    // One frame passes before a test gets hold of the systems.
    world.Step();
  }
  // The registry is shared by the whole process, so templates left in it would reach the next
  // test.
  ~ScreensWorld() { engine::PrefabRegistry::Clear(); }

  PopUps::PopUpSystem& popUps() { return *Orvel::GetSystem<PopUps::PopUpSystem>(); }

  // As a member it exists before the constructor body creates objects in it, and it is torn down
  // after the destructor body.
  World world;
};

TEST(GameOpenLoading, TheBarClimbsToEachLimitAndCompletesOnTheGameScene) {
  World world;
  auto* object = engine::GameObject::Create("GameOpenLoading");
  // Turns false once the object is destroyed, which the plain pointers cannot show.
  const engine::Ref<engine::GameObject> alive(object);
  auto* bar = object->AddComponent<UI::GameOpenLoadings::GameOpenLoading>();
  world.StepSeconds(3.0);
  EXPECT_EQ(bar->CurrentPercentage(), 20);  // no limit sent: it holds at 20
  // All four limits arrive within one frame, and the bar goes on to the last of them. Climbing
  // from 20 to 80 in the 5 s below needs at least 12 points a second.
  for (int limit : {25, 40, 60, 80}) {
    EventExtensions::Send(UI::GameOpenLoadings::SetGameOpenLoadingPercentageEvent::Create(limit));
  }
  world.StepSeconds(5.0);
  EXPECT_EQ(bar->CurrentPercentage(), 80);
  // The loaded scene sends the bar from 80 to 100 at once, with no frame in between.
  EventExtensions::Send(Scenes::Events::GameSceneLoadedEvent::Create(nullptr));
  EXPECT_EQ(bar->CurrentPercentage(), 100);
  // The full bar stays for at least 0.3 s and is gone by 0.45 s. After that bar points to a
  // destroyed component and must not be used.
  world.StepSeconds(0.3);
  EXPECT_TRUE(alive);
  world.StepSeconds(0.15);
  EXPECT_FALSE(alive);
}

// 12.5 goes down to 12 and 14.5 down to 14, but 13.5 goes up to 14. 12.6 is no half and rounds to
// 13 as usual.
TEST(GameOpenLoading, TheLabelRoundsHalvesToTheEvenPercentage) {
  World world;
  auto* object = engine::GameObject::Create("GameOpenLoading");
  auto* label = object->AddComponent<engine::Text>();
  auto* bar = object->AddComponent<UI::GameOpenLoadings::GameOpenLoading>();
  bar->percentageText = label;
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{0.125f, "12%"}, Case{0.145f, "14%"}, Case{0.135f, "14%"}, Case{0.126f, "13%"},
                        Case{1.0f, "100%"}}) {
    // No frame runs in this loop: ChangeValue has to write the label itself.
    bar->ChangeValue(c.value);
    EXPECT_EQ(label->text(), c.text) << c.value;
  }
}

TEST(PopUps, ABackgroundTapClosesThePopUpAndItIsGoneAtTheEndOfThatFrame) {
  ScreensWorld game;
  auto* settings = game.popUps().ForceGet<PopUps::SettingsPopUp>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(game.popUps().ForceGet<PopUps::SettingsPopUp>(), settings);  // registered at once: no second
  auto* host = Orvel::GetSystem<Windows::WindowSystem>()->Get<UI::StaticMainCanvas>();
  EXPECT_EQ(settings->transform().parent(), &host->SafeAreaRectTransform()->transform());
  settings->Appear();
  ASSERT_TRUE(game.world.StepUntil([&] { return settings->IsVisible(); }, 60));
  // Taken before the tap because the pop-up will be destroyed during the wait, and settings would
  // then dangle.
  engine::Ref<engine::GameObject> object(&settings->gameObject());
  // The button sits on the pop-up's root, behind the panel, so this stands for a tap on the
  // background.
  settings->GetComponent<engine::Button>()->onClick.Invoke();
  // The order matters: object is tested first, so settings is not touched once it is destroyed. If
  // the sequence ended while the object lived on, the wait would stop as well and the next check
  // would fail.
  ASSERT_TRUE(game.world.StepUntil([&] { return !object || !settings->IsDisappearing(); }, 10));
  EXPECT_FALSE(object);  // destroyed at the end of the frame its sequence ended in
  EXPECT_EQ(game.popUps().Get<PopUps::SettingsPopUp>(), nullptr);

  game.popUps().Show<PopUps::PrivacyPolicyPopUp>();  // no template
  EXPECT_TRUE(engine::Log::Contains("Popup prefab can not be found on popupPrefabs List"));
}

// Two worlds share one data folder. The first flips the switches and saves, the second must build
// its pop-up from what was saved.
TEST(PopUps, SettingsSwitchesFlipTheirSystemsAndLastAcrossARestart) {
  engine::testing::WorldOptions options;
  bool vibration = false;
  {
    ScreensWorld game;
    // Keeps the folder when this world ends, so the next one can load from it.
    game.world.KeepDataDir();
    options.dataDir = game.world.dataDir();
    auto* settings = game.popUps().ForceGet<PopUps::SettingsPopUp>();
    EXPECT_TRUE(settings->soundToggle->isOn());  // read from the systems when built
    // Out of step with the system: the toggle still flips the switch.
    settings->musicToggle->SetIsOnWithoutNotify(false);
    settings->soundToggle->SetIsOn(false);
    settings->musicToggle->SetIsOn(true);
    // The starting value is read and inverted, so the check holds whichever way vibration begins.
    vibration = settings->vibrationToggle->isOn();
    settings->vibrationToggle->SetIsOn(!vibration);
    EXPECT_FALSE(Orvel::GetSystem<AudioSystems::SoundSystem::SoundSystem>()->IsSoundEnabled());
    EXPECT_FALSE(Orvel::GetSystem<AudioSystems::MusicSystem::MusicSystem>()->IsMusicEnabled());
    EXPECT_EQ(Orvel::GetSystem<Vibration::VibrationSystem>()->IsVibrationEnabled(), !vibration);
    // The spelling must match the logged text letter for letter.
    EXPECT_TRUE(engine::Log::Contains(vibration ? "Vibraiton status changed to: false"
                                                : "Vibraiton status changed to: true"));
    // The accessibility switches take the toggle's value.
    EXPECT_FALSE(settings->colorBlindToggle->isOn());
    settings->colorBlindToggle->SetIsOn(true);
    settings->reducedMotionToggle->SetIsOn(true);
    // Passing through false gives the log line checked below; the last call leaves the setting on
    // for the restart.
    settings->reducedMotionToggle->SetIsOn(false);
    settings->reducedMotionToggle->SetIsOn(true);
    EXPECT_TRUE(Accessibility::AccessibilitySystem::ColorBlindModeOn());
    EXPECT_TRUE(Accessibility::AccessibilitySystem::ReducedMotionOn());
    EXPECT_TRUE(engine::Log::Contains("Reduced motion changed to: false"));
    auto* save = Orvel::GetSystem<SaveSystem>();
    // Both calls have to come before the scope closes, because the world and its systems end with
    // it.
    save->SaveAll();
    save->Write();
  }
  // A fresh set of systems on the same folder; the toggles below show what was loaded.
  ScreensWorld again(options);
  auto* settings = again.popUps().ForceGet<PopUps::SettingsPopUp>();
  EXPECT_FALSE(settings->soundToggle->isOn());
  EXPECT_FALSE(settings->musicToggle->isOn());
  EXPECT_EQ(settings->vibrationToggle->isOn(), !vibration);
  EXPECT_TRUE(settings->colorBlindToggle->isOn());
  EXPECT_TRUE(settings->reducedMotionToggle->isOn());
  EXPECT_TRUE(Accessibility::AccessibilitySystem::ColorBlindModeOn());
  // The folder was kept on purpose, so the test deletes it itself.
  std::filesystem::remove_all(options.dataDir);
}

// A smaller scene than ScreensWorld: the feedback system with a single text template, and a canvas
// to show it on.
class FeedbackTest : public ::testing::Test {
 protected:
  FeedbackTest() {
    engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
    auto* system = engine::GameObject::Create("FeedbackSystem")->AddComponent<Feedback::FeedbackSystem>();
    system->feedbackPrefabs().push_back(Windows::WindowPrefab::Of<Feedback::TextFeedback>(
        engine::PrefabRegistry::Register("Text", [](engine::GameObject& root) {
          engine::RectTransform& rect = engine::RectTransform::Of(root);
          root.AddComponent<engine::CanvasGroup>();
          auto* feedback = root.AddComponent<Feedback::TextFeedback>();
          engine::RectTransform& content = engine::RectTransform::Create("Content", &rect);
          // Animation scales this child while the fade works on the root's CanvasGroup, so both
          // have to be wired here.
          feedback->content = &content;
          feedback->textMesh = content.gameObject().AddComponent<engine::Text>();
        })));
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  }
  ~FeedbackTest() override { engine::PrefabRegistry::Clear(); }

  // Declared in the fixture so that it exists before the constructor body creates the first
  // object.
  World world;
  engine::Canvas* canvas = nullptr;
};

TEST_F(FeedbackTest, AFeedbackPopsWobblesAndGoesBackToThePoolReset) {
  auto* system = Orvel::GetSystem<Feedback::FeedbackSystem>();
  auto* feedback = system->Create<Feedback::TextFeedback>(canvas);
  ASSERT_NE(feedback, nullptr);
  feedback->SetText("太棒了！");
  feedback->SetColor(engine::Color::Hex(0xFFB81F));
  Feedback::IFeedbackExtentions::SetScale(feedback, 1.5f);
  feedback->Appear();
  // The pop lasts 0.25 s, so at 0.3 s the swings and the fade have just begun: the scale is above
  // 1 and alpha slightly below it.
  world.StepSeconds(0.3);
  EXPECT_EQ(feedback->textMesh->text(), "太棒了！");
  EXPECT_GT(feedback->content->transform().localScale().x, 1.0f);
  EXPECT_LT(feedback->CanvasGroup()->alpha(), 1.0f);  // fading while it floats up
  // 0.25 s pop, then 0.75 s of float and fade from the swings' start.
  ASSERT_TRUE(world.StepUntil([&] { return !engine::ObjectPool::Instance().IsSpawned(&feedback->gameObject()); }, 90));
  // Reset for the next use: scale 0 so that it can pop up from nothing, full alpha, and the
  // default text in place of the one set above.
  EXPECT_EQ(feedback->content->transform().localScale().x, 0.0f);
  EXPECT_EQ(feedback->CanvasGroup()->alpha(), 1.0f);
  EXPECT_EQ(feedback->Text(), "Feedback");
  EXPECT_EQ(system->Create<Feedback::TextFeedback>(canvas), feedback);  // reused

  // The listed sprite is itself a blank one, so has_value tells whether the type has an entry and
  // says nothing about the picture.
  Feedback::EmojiSpriteData data{.emojiDetails = {{engine::UiSprite{}, Feedback::EmojiType::Sad}}};
  EXPECT_TRUE(data.GetSprite(Feedback::EmojiType::Sad).has_value());
  EXPECT_FALSE(data.GetSprite(Feedback::EmojiType::Shy).has_value());
  // With no emoji template listed, Create returns null and logs, so callers have to check the
  // result.
  EXPECT_EQ(system->Create<Feedback::EmojiFeedback>(canvas), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Feedback prefab can not be found on feedbackPrefabs List"));
}

// The anchors are the edges of the safe rectangle divided by the screen size, worked out again
// whenever one of the inputs changes.
TEST(SafeArea, AnchorsFollowTheSafeRectangleTheScreenAndTheConformFlags) {
  World world;
  auto& canvas = engine::RectTransform::Create("Canvas");
  canvas.gameObject().AddComponent<engine::Canvas>();
  auto& panel = engine::RectTransform::Create("Panel", &canvas);
  auto* safe = panel.gameObject().AddComponent<SafeAreaContents::SafeArea>();
  engine::Screen::SetSize(1000, 2000);
  // The rectangle runs from 100 to 1900 on a height of 2000, which gives 0.05 and 0.95. It fills
  // the width, so x goes from 0 to 1.
  engine::Screen::SetSafeArea({0, 100, 1000, 1800});
  world.Step(2);
  EXPECT_EQ(panel.anchorMin(), engine::Vector2(0.0f, 0.05f));
  EXPECT_EQ(panel.anchorMax(), engine::Vector2(1.0f, 0.95f));

  // Turned on its side with a safe rectangle of the same numbers: applied again.
  safe->Logging = true;
  // Only the screen size changes. The old rectangle now gives 1000 / 2000 = 0.5 across and 1900 /
  // 1000 = 1.9 up; the value above 1 is not clamped, and it proves that a new size alone triggers
  // the work.
  engine::Screen::SetSize(2000, 1000);
  world.Step();
  EXPECT_TRUE(engine::Log::Contains("New safe area applied to Panel"));
  EXPECT_EQ(panel.anchorMax(), engine::Vector2(0.5f, 1.9f));

  // With x left out, the panel keeps the full width although the rectangle starts at 100. Only y
  // follows it: 950 / 1000 = 0.95.
  safe->ConformX = false;
  engine::Screen::SetSafeArea({100, 0, 1800, 950});
  world.Step();
  EXPECT_EQ(panel.anchorMin(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(panel.anchorMax(), engine::Vector2(1.0f, 0.95f));

  // A development run may stand in a phone's notch.
  engine::Screen::SetSize(1125, 2436);
  engine::Screen::ClearSafeArea();
  // Sim is static, so it holds for each SafeArea in the process. It is switched on together with
  // the development build flag, and both are put back after the step to keep later tests
  // unaffected.
  SafeAreaContents::SafeArea::Sim = SafeAreaContents::SimDevice::iPhoneX;
  engine::Application::SetDevelopmentBuild(true);
  safe->ConformX = true;
  world.Step();
  engine::Application::SetDevelopmentBuild(false);
  SafeAreaContents::SafeArea::Sim = SafeAreaContents::SimDevice::None;
  // The bottom inset is 102 of 2436 pixels, about 0.042, compared with a tolerance because the
  // division is not exact in a float.
  EXPECT_NEAR(panel.anchorMin().y, 102.0f / 2436.0f, 1e-5f);
  EXPECT_EQ(SafeAreaContents::SimDeviceNamed("Pixel3XL_LSR"), SafeAreaContents::SimDevice::Pixel3XL_LSR);
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
