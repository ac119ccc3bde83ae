// The screens' parts that drive the level flow: the HUD buttons and label, the publishing
// reports, the rate-us request, the hand tutorial's gate and first touch, and the F key.
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/services/InAppReview.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/board/InputSystem.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/GameOpenLoadingEvents.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "game/core/events/PublishingEvents.hpp"
#include "game/core/events/RateUsEvents.hpp"
#include "game/flow/FrameworkSystem.hpp"
#include "game/flow/RemoteConfigurationSystem.hpp"
#include "game/ui/LevelPanel.hpp"
#include "game/ui/PlayButton.hpp"
#include "game/ui/RateUsHandler.hpp"
#include "game/ui/RestartButton.hpp"
#include "game/ui/ToastMessageWindow.hpp"
#include "game/ui/SafeArea.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "game/ui/TutorialSystem.hpp"
#include "tests/game/flow/FlowWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>


namespace OrvelGames::Systems::testing {
namespace {

using Publishing::FrameworkSystem;

// An object that outlives the game scene's reloads, as the screens do.
engine::GameObject* Lasting(const char* name) {
  engine::GameObject* object = &engine::RectTransform::Create(name).gameObject();
  engine::DontDestroyOnLoad(object);
  return object;
}

// The tests win a level by sending full progress and nothing else. They set no state themselves,
// so the rise of the highest level number comes from the game's own handling of the event.
void Win() { EventExtensions::Send(OrvelGames::Levels::Events::ProgressChangedEvent::Create(1.0f)); }

// Loads the next level after a win and waits until it is there.
void PlayOn(FlowWorld& game) {
  // The count is taken before the load is asked for, so the wait is for one load more than there
  // were; a fixed number could already be met by earlier loads. A failed ASSERT here leaves this
  // helper but not the test that called it.
  const std::size_t loads = game.log.Count("LevelLoaded");
  game.levelSystem().ConfigureAndLoadLevel();
  ASSERT_TRUE(game.StepUntilLevelLoaded(loads + 1));
}

// Reads the reports back in the order they were written, one JSON object to a line. A missing file
// gives an empty list, because the first getline fails; a line that is not JSON makes parse throw.
std::vector<std::pair<std::string, int>> Reports(const engine::testing::World& world) {
  std::vector<std::pair<std::string, int>> reports;
  std::ifstream in(world.dataDir() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line);
    reports.emplace_back(json["event"], json["level"]);
  }
  return reports;
}

TEST(Publishing, LevelReportsCarryTheNumberOfTheLevelBeingPlayed) {
  FlowWorld game({.levels = 10});
  // The result is dropped: the call is there to bring the system up before the first level has
  // loaded. The first report checked below is the start of level 1, which a later call would miss.
  Orvel::GetSystem<FrameworkSystem>();
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  // Six passes win levels 1 to 6 and load the next one after each win, which leaves level 7
  // loaded. A pass adds one level_completed and one level_started.
  for (int level = 1; level < 7; ++level) {
    Win();
    PlayOn(game);
  }
  Win();
  // The level system has moved on to 8 at the win; the report names the level won.
  EXPECT_EQ(game.levelSystem().HighestLevelNumber(), 8);
  PlayOn(game);
  game.states_().FailGame();
  PlayOn(game);  // retry
  const auto reports = Reports(game.world);
  // One start of level 1, 6 * 2 = 12 reports from the loop, then level 7 completed, level 8
  // started, failed and started again: 1 + 12 + 4 = 17. The total catches a doubled or lost report
  // that the last five would not show.
  ASSERT_EQ(reports.size(), 17u);
  EXPECT_EQ(reports.front(), std::make_pair(std::string("level_started"), 1));
  const std::vector<std::pair<std::string, int>> last{
      {"level_started", 7}, {"level_completed", 7}, {"level_started", 8}, {"level_failed", 8}, {"level_started", 8}};
  EXPECT_EQ(std::vector(reports.end() - 5, reports.end()), last);
}

TEST(Publishing, LoadingLimitsGoOutDuringStartUpAndAdsAreAnsweredOnlyInADevelopmentRun) {
  FlowWorld game;
  struct Limits {
    std::vector<int> sent;
    void On(const UI::GameOpenLoadings::SetGameOpenLoadingPercentageEvent& e) { sent.push_back(e.Percentage); }
  } limits;
  // The handler has to be in place before the framework system is first asked for, since the
  // percentages are sent during that call. It is removed straight afterwards because the manager
  // holds on to the address of a local.
  EventSystem::EventManager::RegisterHandler<&Limits::On>(&limits);
  auto* framework = Orvel::GetSystem<FrameworkSystem>();
  EventSystem::EventManager::UnregisterHandler<&Limits::On>(&limits);
  EXPECT_EQ(limits.sent, (std::vector<int>{25, 40, 60, 80}));

  int answers = 0;
  // Starts as true, so the false expected at the end can only have come from an answer.
  bool ready = true;
  auto ask = [&] {
    EventExtensions::Send(Publishing::IsRewardedAdReadyEvent::Create([&](bool value) {
      ++answers;
      ready = value;
    }));
  };
  ask();
  EXPECT_EQ(answers, 0);  // a release run answers nothing

  engine::Application::SetDevelopmentBuild(true);
  // This flag is the answer a development run gives: it arrives in the callback as false and
  // brings up the notice whose text is checked below.
  framework->editorAdIsReady = false;
  // Builds the toast in code. The three references the window works with all point at the one
  // child panel, so the root keeps a canvas group of its own.
  engine::PrefabRegistry::Register("Toast", [](engine::GameObject& root) {
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    root.AddComponent<engine::CanvasGroup>();
    auto* toast = root.AddComponent<UI::ToastMessageWindow>();
    engine::RectTransform& panel = engine::RectTransform::Create("Panel", &rect);
    toast->textCanvasGroup = panel.gameObject().AddComponent<engine::CanvasGroup>();
    toast->textPanelRectTransform = &panel;
    toast->toastText = panel.gameObject().AddComponent<engine::Text>();
  });
  // The prefab has to be registered before this line, because the result of Find is dereferenced.
  game.windows().WindowPrefabs().push_back(
      Windows::WindowPrefab::Of<UI::ToastMessageWindow>(*engine::PrefabRegistry::Find("Toast")));
  ask();
  game.world.StepSeconds(0.5);
  ask();  // a second notice restarts the same toast
  game.world.Step();
  // The development flag is static and outlasts this test, so it goes back before the results are
  // looked at.
  engine::Application::SetDevelopmentBuild(false);
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(ready);
  EXPECT_EQ(engine::FindObjectsOfType<UI::ToastMessageWindow>().size(), 1u);
  auto* toast = game.windows().Get<UI::ToastMessageWindow>();
  EXPECT_EQ(toast->toastText->text(), "Ad is not ready!");
  // One step has passed since the second notice, so the panel may have moved a little: from -270
  // to -230 is accepted.
  EXPECT_NEAR(toast->textPanelRectTransform->anchoredPosition().y, -250.0f, 20.0f);
}

TEST(HudButtons, RestartTwiceWithinASecondLoadsOnceAndPlayLoadsOncePerShowing) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  auto* hud = Lasting("Hud");
  // Both buttons sit on an object that survives the reloads, so what they remember between presses
  // is still there after a level has been loaded.
  auto* restart = hud->AddComponent<UI::RestartButton>();
  auto* play = hud->AddComponent<UI::PlayButton>();
  const auto unloads = [&] { return game.log.Count("LevelUnloaded"); };
  // The counts below are differences from this one, so unloads logged during start-up do not
  // matter.
  const std::size_t before = unloads();
  // A load's unload event follows the loading window's fade in, so counts are read after it.
  restart->_RestartLevel();
  game.world.StepSeconds(0.45);
  // This press comes 0.45 s after the first and is ignored: at 0.9 s the count has gone up by one,
  // not two.
  restart->_RestartLevel();
  game.world.StepSeconds(0.45);
  EXPECT_EQ(unloads(), before + 1);
  game.world.StepSeconds(0.2);  // past the second since the first press
  // Now 0.45 + 0.45 + 0.2 = 1.1 s after the first press, so it counts. It is just 0.65 s after the
  // ignored one, which shows that an ignored press does not start the second anew.
  restart->_RestartLevel();
  game.world.StepSeconds(0.45);
  EXPECT_EQ(unloads(), before + 2);
  // The third load is the start-up one plus the two restarts that were accepted.
  ASSERT_TRUE(game.StepUntilLevelLoaded(3));

  play->_StartFirstLevel();
  // A second press with no frame in between; the single unload added below shows that one of the
  // two got through.
  play->_StartFirstLevel();
  ASSERT_TRUE(game.StepUntilLevelLoaded(4));
  EXPECT_EQ(unloads(), before + 3);
  // Hiding and showing the object arms the play button again, so the next press gives load 5 and a
  // fourth unload.
  hud->SetActive(false);
  hud->SetActive(true);  // the screen shown again
  play->_StartFirstLevel();
  ASSERT_TRUE(game.StepUntilLevelLoaded(5));
  EXPECT_EQ(unloads(), before + 4);
}

TEST(HudButtons, TheLevelLabelFollowsLoadsOnlyWhileEnabled) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  engine::GameObject* object = Lasting("LevelPanel");
  auto* label = object->AddComponent<engine::Text>();
  auto* panel = object->AddComponent<UI::LevelPanel>();
  panel->levelText = label;
  Win();
  // Turned off between the win and the load, so level 2 loads while the panel is not listening and
  // the text stays empty.
  panel->SetEnabled(false);
  PlayOn(game);
  EXPECT_EQ(label->text(), "");
  panel->SetEnabled(true);
  Win();
  PlayOn(game);
  // Levels 1 and 2 have been won by now, so the load the panel hears while enabled is that of
  // level 3.
  EXPECT_EQ(label->text(), "关卡 3");
}

TEST(RateUs, AReviewIsAskedForAtHighestLevelThreeOnly) {
  FlowWorld game;
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  Lasting("RemoteConfigurationSystem")->AddComponent<Publishing::RemoteConfig::RemoteConfigurationSystem>();
  Lasting("RateUs")->AddComponent<RateUs::RateUsHandler>();
  std::vector<bool> asked;
  // A pass asks first and wins afterwards, so pass n asks while the highest level is n. That gives
  // false at 1 and 2, true at 3 and false again at 4.
  for (int level = 1; level <= 4; ++level) {
    EventExtensions::Send(RateUs::RequestRateUsEvent::Create());
    game.world.Step(3);
    asked.push_back(engine::ReviewManager::IsDialogOpen());
    if (engine::ReviewManager::IsDialogOpen()) {
      // The dialog is closed through its own button, found by name. Left open, it would still be
      // there on the next pass, and level 4 would be recorded as true.
      for (auto* button : engine::FindObjectsOfType<engine::Button>()) {
        if (button->name() == "NotNow") button->onClick.Invoke();
      }
      game.world.StepSeconds(0.5);
    }
    Win();
    PlayOn(game);
  }
  EXPECT_EQ(asked, (std::vector<bool>{false, false, true, false}));

  engine::ReviewManager::SetRequestFailureForTesting(engine::ReviewErrorCode::ServiceUnavailable);
  // Called directly and not through the event. Four wins have put the highest level at 5, and the
  // logged error shows that the review flow is requested here all the same.
  engine::FindObjectOfType<RateUs::RateUsHandler>()->TryToShow();
  game.world.Step(2);
  engine::ReviewManager::SetRequestFailureForTesting(engine::ReviewErrorCode::NoError);
  EXPECT_TRUE(engine::Log::Contains("Error while getting review flow: ServiceUnavailable"));
}

// Sets up a world in which the swipe hand can be shown. A prefab is registered first, then looked
// up and put in the list of the system that makes it: the window system for the host, the tutorial
// system for the hand. The game member is built before the constructor body runs, so the systems
// can be asked for there.
class HandTutorialFlow : public ::testing::Test {
 protected:
  HandTutorialFlow() {
    engine::PrefabRegistry::Register("SwipeHand", [](engine::GameObject& root) {
      engine::RectTransform& rect = engine::RectTransform::Of(root);
      root.AddComponent<engine::CanvasGroup>();
      auto* hand = root.AddComponent<Tutorial::SwipeHandTutorial>();
      engine::RectTransform& handRect = engine::RectTransform::Create("Hand", &rect);
      hand->handRectTransform = &handRect;
      hand->handImage = handRect.gameObject().AddComponent<engine::Image>();
    });
    // The host the hands are made in.
    engine::PrefabRegistry::Register("Host", [](engine::GameObject& root) {
      engine::RectTransform& rect = engine::RectTransform::Of(root);
      root.AddComponent<engine::Canvas>();
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<UI::StaticMainCanvas>();
      engine::RectTransform::Create("SafeArea", &rect).gameObject().AddComponent<SafeAreaContents::SafeArea>();
    });
    game.windows().WindowPrefabs().push_back(
        Windows::WindowPrefab::Of<UI::StaticMainCanvas>(*engine::PrefabRegistry::Find("Host")));
    Orvel::GetSystem<Tutorial::TutorialSystem>()->HandTutorialPrefabs().push_back(
        Windows::WindowPrefab::Of<Tutorial::SwipeHandTutorial>(*engine::PrefabRegistry::Find("SwipeHand")));
    Orvel::GetSystem<Input::InputSystem>();
  }

  FlowWorld game;
};

TEST_F(HandTutorialFlow, TheHandOpensTheGateAndTheFirstTouchHidesItAndStartsTheGameOnce) {
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  auto* tutorials = Orvel::GetSystem<Tutorial::TutorialSystem>();
  auto* hand = tutorials->ForceGet<Tutorial::SwipeHandTutorial>();
  ASSERT_NE(hand, nullptr);
  // The level has loaded and the hand exists, yet input is still closed. It is found open once the
  // hand has appeared.
  EXPECT_FALSE(Orvel::GetSystem<Input::InputSystem>()->IsEnabled());
  hand->Appear();
  ASSERT_TRUE(game.world.StepUntil([&] { return hand->IsVisible(); }, 30));
  EXPECT_TRUE(Orvel::GetSystem<Input::InputSystem>()->IsEnabled());
  EXPECT_EQ(tutorials->ForceGet<Tutorial::SwipeHandTutorial>(), hand);  // the visible one
  game.world.StepSeconds(0.4);  // faded in, first swipe under way: 0.5 s to (200, 0)
  EXPECT_GT(hand->handRectTransform->anchoredPosition().x, 100.0f);

  // No step lies between sending the event and the checks, so the change to Playing happens within
  // the send itself.
  EventExtensions::Send(Input::FirstInputEvent::Create());
  EXPECT_TRUE(game.states_().IsGamePlaying());
  EXPECT_EQ(game.log.Count("Playing"), 1u);
  EventExtensions::Send(Input::FirstInputEvent::Create());
  EXPECT_EQ(game.log.Count("Playing"), 1u);
  // The hand goes back to the object pool after fading out and is not destroyed, which is why its
  // canvas group can still be read on the next line.
  ASSERT_TRUE(game.world.StepUntil([&] { return !engine::ObjectPool::Instance().IsSpawned(&hand->gameObject()); }, 60));
  EXPECT_EQ(hand->CanvasGroup()->alpha(), 0.0f);
}

TEST_F(HandTutorialFlow, FFailsTheGameOnlyInADevelopmentRun) {
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  Lasting("FakeFail")->AddComponent<Tutorial::Cpi::FakeFail>();
  game.world.platform().QueueKey({.key = engine::KeyCode::F, .down = true});
  game.world.Step(2);
  EXPECT_FALSE(game.states_().IsGameFailed());
  engine::Application::SetDevelopmentBuild(true);
  // F is still held from the first press, so it is released first; the next down then counts as a
  // new press.
  game.world.platform().QueueKey({.key = engine::KeyCode::F, .down = false});
  game.world.platform().QueueKey({.key = engine::KeyCode::F, .down = true});
  game.world.Step(2);
  engine::Application::SetDevelopmentBuild(false);
  EXPECT_TRUE(game.states_().IsGameFailed());
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
