// The input gate of the InputSystem fed by real pointer events through the UI's EventSystem
// and a full-screen InputCanvas: nothing passes while the gate is closed, the first pointer
// down of each level sends the level's one FirstInputEvent, and taps and drags reach the
// listeners.
#include "game/board/InputCanvas.hpp"
#include "game/board/InputSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/InvisibleGraphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/InputEvents.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::Input {
namespace {

using EventSystem::EventManager;

struct FirstInputCounter {
  int count = 0;
  void OnFirstInput(const FirstInputEvent&) { ++count; }
};

// Listed as the first base of the fixture, so the world exists before the fixture's own members
// and outlives them.
struct WorldBase {
  engine::testing::World world;
};

class InputGate : public WorldBase, public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* uiCamera = engine::GameObject::Create("UICamera");
    // The camera is created and tagged before the system starts, because the start is expected to
    // hand it to the canvas.
    uiCamera->SetTag("UICamera");
    camera = uiCamera->AddComponent<engine::Camera>();

    engine::RectTransform& rect = engine::RectTransform::Create("InputCanvas");
    canvas = rect.gameObject().AddComponent<engine::Canvas>();
    engine::RectTransform& area = engine::RectTransform::Create("Area", &rect);
    // Anchors from corner to corner with no extra size stretch the area over the whole canvas, so
    // a pointer at any position in these tests lands on it.
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    area.gameObject().AddComponent<engine::InvisibleGraphic>();
    inputCanvas = rect.gameObject().AddComponent<InputCanvas>();

    system = engine::GameObject::Create("InputSystem")->AddComponent<InputSystem>();
    world.Step();  // the system starts and sets the canvas up
    EventManager::RegisterHandler<&FirstInputCounter::OnFirstInput>(&firstInputs);

    // All six events write into one log, so a test checks not only what was sent but also the
    // order across different events.
    system->OnDown.Add([this] { log.push_back("down"); });
    system->OnUp.Add([this] { log.push_back("up"); });
    system->OnTap.Add([this](engine::Vector2 at) { log.push_back("tap " + Text(at)); });
    system->OnPanBegan.Add([this](engine::Vector2 d) { log.push_back("began " + Text(d)); });
    system->OnPanExecuting.Add([this](engine::Vector2 d) { log.push_back("pan " + Text(d)); });
    system->OnPanEnded.Add([this](engine::Vector2 d) { log.push_back("ended " + Text(d)); });
  }
  // The handler is bound to a member of this fixture and must be gone before that member is.
  void TearDown() override { EventManager::UnregisterHandler<&FirstInputCounter::OnFirstInput>(&firstInputs); }

  // Cuts the fractions off, so the log compares whole pixels only.
  static std::string Text(engine::Vector2 v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
  }
  // One step for each pointer event, so that a down, its moves and its up are handled in separate
  // frames.
  void Pointer(engine::PointerPhase phase, engine::Vector2 at) {
    world.platform().QueuePointer({.phase = phase, .id = 1, .position = at});
    world.Step();
  }
  void Tap(engine::Vector2 at) {
    Pointer(engine::PointerPhase::Down, at);
    Pointer(engine::PointerPhase::Up, at);
  }
  // A level change as the system sees it, with the old level unloaded before the new one is
  // loaded. The tests open the gate themselves, through TutorialAppeared or EnableInput.
  static void LoadLevel() {
    EventExtensions::Send(Levels::Events::LevelUnloadedEvent::Create());
    EventExtensions::Send(Levels::Events::LevelLoadedEvent::Create(nullptr, nullptr));
  }
  static void TutorialAppeared() {
    EventExtensions::Send(Tutorial::TutorialAppearingCompletedEvent::Create());
  }

  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  InputCanvas* inputCanvas = nullptr;
  InputSystem* system = nullptr;
  FirstInputCounter firstInputs;
  std::vector<std::string> log;
};

TEST_F(InputGate, TheSystemSetsUpItsCanvasThroughTheUserInterfaceCamera) {
  EXPECT_EQ(inputCanvas->inputSystem(), system);
  EXPECT_EQ(canvas->renderMode(), engine::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera(), camera);
  EXPECT_EQ(canvas->planeDistance(), 100.0f);
  EXPECT_EQ(Orvel::FindRegisteredSystem<InputSystem>(), system);
}

TEST_F(InputGate, PointerEventsPassOnlyWhileTheGateIsOpen) {
  // The gate is closed after the start, before any level is loaded.
  EXPECT_FALSE(system->IsEnabled());
  Tap({300, 400});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(firstInputs.count, 0) << "a dropped pointer down is not the first input either";

  LoadLevel();
  TutorialAppeared();
  EXPECT_TRUE(system->IsEnabled());
  // The same tap as before, now let through. The up is reported ahead of the tap that it
  // completes.
  Tap({300, 400});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "tap 300,400"}));

  log.clear();
  // Unloading alone closes the gate again, with no call to the system itself.
  EventExtensions::Send(Levels::Events::LevelUnloadedEvent::Create());
  EXPECT_FALSE(system->IsEnabled());
  Tap({300, 400});
  EXPECT_TRUE(log.empty());
}

TEST_F(InputGate, OnlyTheFirstPointerDownOfEachLevelIsReported) {
  LoadLevel();
  TutorialAppeared();
  Tap({100, 100});
  Tap({200, 200});
  // Two taps in one level, yet one event.
  EXPECT_EQ(firstInputs.count, 1);
  EXPECT_TRUE(system->IsFirstInputGiven());

  LoadLevel();
  // The level change resets the flag; without that, the second level could never report its first
  // input.
  EXPECT_FALSE(system->IsFirstInputGiven());
  system->EnableInput();  // a level without a tutorial
  Pointer(engine::PointerPhase::Down, {100, 100});
  EXPECT_EQ(firstInputs.count, 2) << "reported at the down, before any release";
  Pointer(engine::PointerPhase::Up, {100, 100});
  // The release and a further tap in the same level must leave the count at 2.
  Tap({100, 100});
  EXPECT_EQ(firstInputs.count, 2);
}

TEST_F(InputGate, DragsReachThePanListenersWithEachMovementAndEndNoTap) {
  LoadLevel();
  system->EnableInput();
  Pointer(engine::PointerPhase::Down, {500, 500});
  // This one move gives two entries, the start of the pan and its first movement, both 0,40. The
  // next move reports only its own step: from 500,540 to 530,550 is 30,10.
  Pointer(engine::PointerPhase::Move, {500, 540});  // past the drag threshold
  Pointer(engine::PointerPhase::Move, {530, 550});
  // The release is at the last position, so the pan ends with 0,0, and no tap follows the up.
  Pointer(engine::PointerPhase::Up, {530, 550});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "began 0,40", "pan 0,40", "pan 30,10", "up",
                                           "ended 0,0"}));
}

TEST_F(InputGate, RemovedListenersAreNotCalled) {
  // EnableInput is enough by itself; no level has been loaded here.
  system->EnableInput();
  int calls = 0;
  // The first tap counts 1 and adds the inner listener, which must not run yet, or calls would
  // already be 101. After the removal the second tap reaches only the inner one: 1 + 100 = 101.
  // Had the outer one still been called, the sum would be higher.
  const auto id = system->OnDown.Add([&] {
    ++calls;
    system->OnDown.Add([&] { calls += 100; });  // added during the call: from the next one on
  });
  Tap({10, 10});
  EXPECT_EQ(calls, 1);
  system->OnDown.Remove(id);
  Tap({10, 10});
  EXPECT_EQ(calls, 101);
}

}  // namespace
}  // namespace OrvelGames::Systems::Input
