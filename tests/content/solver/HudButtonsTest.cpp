// The in-game screen's hint and undo buttons, tapped by a scripted finger in the whole game
// (first scene, title, play): the hint puts the tutorial module's swipe hand on the vehicle
// the solver names, sliding the way to swipe, and the next touch takes it away; undo gives
// back the board before the last swipe, and is greyed out and does nothing at the start of
// a level and on a won board.
#include "tests/content/solver/SimBoard.hpp"

#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"
#include "content/registry.hpp"
#include "content/scenes/FirstScene.hpp"
#include "content/scenes/LevelTutorial.hpp"
#include "content/scenes/ReplayDriver.hpp"

#include "game/assist/BoardUndo.hpp"
#include "game/audio/UiSoundComponent.hpp"
#include "game/assist/LiveBoard.hpp"
#include "game/assist/PuzzleAssistant.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/GameOpenLoading.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/PlayButton.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/FingerPath.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace OrvelGames::Systems;
using OrvelGames::Assist::BoardUndo;
using OrvelGames::Assist::PuzzleAssistant;
using OrvelGames::Solver::Swipe;
namespace Sounds = OrvelGames::Systems::AudioSystems::SoundSystem;

constexpr float TAP_HOLD = 0.08f;  // seconds a tap's finger stays down

class HudButtons : public ::testing::Test {
 protected:
  // Each wait needs the one before it: level loaded, title ready, play tapped, in-game screen up,
  // board calm. The limits are frames, so 600 at 60 fps is ten seconds of game time. A failed
  // ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    engine::Screen::SetDpi(engine::kReferenceDpi);
    // Turned off so that the tutorial's own hand does not mix with the hint's. The flag is static
    // and outlives the test, so TearDown sets it back; GoogleTest runs that even when SetUp has
    // failed.
    content::LevelTutorial::showHand = false;
    content::RegisterAll();
    content::LevelAssets::UseList(content::LevelList::ShippedPath());
    engine::SceneManager::LoadScene(content::kFirstScene);
    ASSERT_TRUE(world.StepUntil([] { return engine::Log::Contains("Level 1 ready: 002"); }, 600));
    ASSERT_TRUE(world.StepUntil([] { return TitleShown(); }, 600));
    Tap(*engine::FindObjectOfType<OrvelGames::UI::PlayButton>()->gameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(world.StepUntil([] { return HudShown(); }, 1200));
    ASSERT_TRUE(world.StepUntil([] { return Undoer() != nullptr && !content::ReplayDriver::BoardBusy(); }, 600));
    world.Step(30);
  }
  void TearDown() override { content::LevelTutorial::showHand = true; }

  // Being visible is not enough: the title must also have finished appearing and the opening
  // loading object must be gone, so that the tap on the play button meets a screen that is ready.
  static bool TitleShown() {
    auto* title = Orvel::GetSystem<Windows::WindowSystem>()->Get<OrvelGames::UI::MainMenuWindow>();
    return title != nullptr && title->gameObject().activeInHierarchy() && title->IsVisible() && !title->IsAppearing() &&
           engine::FindObjectOfType<OrvelGames::UI::GameOpenLoadings::GameOpenLoading>() == nullptr;
  }
  static bool HudShown() {
    auto* hud = Orvel::GetSystem<Windows::WindowSystem>()->Get<OrvelGames::UI::GamePlayWindow>();
    return hud != nullptr && hud->gameObject().activeInHierarchy() && hud->IsVisible() && !hud->IsAppearing();
  }
  static BoardUndo* Undoer() { return engine::FindObjectOfType<BoardUndo>(); }
  static PuzzleAssistant& Assistant() { return *engine::FindObjectOfType<PuzzleAssistant>(); }

  // Looks for the button by its object name among the children of the in-game screen, which must
  // already exist. As a reference has to be returned, a missing button ends the test program.
  static engine::Button& HudButton(const std::string& name) {
    auto* hud = Orvel::GetSystem<Windows::WindowSystem>()->Get<OrvelGames::UI::GamePlayWindow>();
    for (auto* button : hud->GetComponentsInChildren<engine::Button>()) {
      if (button->name() == name) return *button;
    }
    ADD_FAILURE() << "the in-game screen has no " << name;
    std::abort();
  }

  // A finger taps the middle of the button, through the pointer events a player's tap makes.
  void Tap(engine::Button& button) {
    const engine::Rect area = button.gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    auto* fingers = engine::GameObject::Create("TapFinger")->AddComponent<engine::ScriptedInput>();
    fingers->Add(engine::FingerPath::Tap(area.center(), TAP_HOLD, 0.0f));
    // Runs a little longer than the finger stays down, so the release is handled too before the
    // finger is removed.
    world.StepSeconds(TAP_HOLD + 0.1);
    engine::Destroy(&fingers->gameObject());
    world.Step();
  }

  // Swipes as a player does and waits until the board has been calm for a moment.
  void Play(const Swipe& swipe) {
    // The finger object belongs to the caller from here on and is destroyed once the board is
    // calm. Null means that no vehicle stands at the swipe's cell; the ASSERT then leaves only
    // this helper, not the test calling it.
    engine::GameObject* fingers = solver_test::StartSwipe(swipe);
    ASSERT_NE(fingers, nullptr) << "no vehicle at " << swipe.x << "," << swipe.y;
    // The swipe needs a moment to set the vehicle going. Asked at once, the board would still be
    // calm and the wait below would end before anything had moved.
    world.StepSeconds(0.2);
    ASSERT_TRUE(world.StepUntil([] { return !content::ReplayDriver::BoardBusy(); }, 2000));
    engine::Destroy(fingers);
    world.Step(40);
  }

  std::vector<Swipe> Solution() const {
    const auto* level = Orvel::GetSystem<Levels::LevelSystem>()->CurrentLevel();
    // Index 1 is the second shipped level, and the check on the ID makes sure that it is the one
    // being played. It is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const auto file = content::LevelList::Read(content::LevelList::ShippedPath())[1];
    EXPECT_EQ(level->ID(), "002");
    return content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  }

  // GoogleTest builds a new fixture for each test, so each one starts with its own world, made
  // before SetUp runs.
  engine::testing::World world{{.fps = 60.0, .dataDir = {}}};
};

TEST_F(HudButtons, HintPutsTheSwipeHandOnTheVehicleTheSolverNamesUntilTheNextTouch) {
  const auto board = OrvelGames::Assist::LiveBoard::Read();
  ASSERT_TRUE(board);
  // Solves the board as it stands with the assistant's own limit on states, because the test
  // expects exactly the same first swipe and not just any swipe that leads to a win.
  const auto solved = OrvelGames::Solver::Solve(board->model, board->state, OrvelGames::Solver::Search::Fast,
                                                {.maxStates = Assistant().stuckSearchStates});
  ASSERT_FALSE(solved.swipes.empty());
  const Swipe expected = solved.swipes.front();

  engine::Button& button = HudButton("HintButton");
  const auto* click = button.GetComponent<Sounds::UiSoundComponent>();
  ASSERT_NE(click, nullptr);
  EXPECT_NE(click->sound, nullptr) << "the hint button clicks like the others";
  Tap(button);
  // From the kept plan at once, else from the stuck search's worker, which runs in real time,
  // a few frames later.
  const auto answered = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The limit is wall-clock time, not frames: simulated frames can pass much faster than the
  // worker thread gets on. The short sleep leaves it time to run.
  while (!Assistant().currentHint() && std::chrono::steady_clock::now() < answered) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(Assistant().currentHint().has_value());
  EXPECT_EQ(*Assistant().currentHint(), expected);
  auto* hand = Assistant().hintHand();
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return hand->IsVisible(); }, 120));
  EXPECT_FALSE(hand->startsGame) << "a hint's hand must not start the game again";

  // The cast gives access to Blocks, whose first entry is the head block measured below.
  auto* vehicle = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(content::ReplayDriver::FindVehicle(expected.x, expected.y));
  ASSERT_NE(vehicle, nullptr);
  engine::Camera* camera = Orvel::GetSystem<Cameras::CameraSystem>()->MainCamera();
  // The fingertip rests on the head block: above its base, within its width on the screen.
  const engine::Vector3 base = vehicle->Blocks[0]->position();
  const engine::Vector3 head = camera->WorldToScreenPoint(base);
  // Measures the block on the screen by projecting a second point 0.4 units to its side. If the
  // head is at x 300 and that point at 324, the half width is 24: the hand must then be within 276
  // to 324 across and less than 48 above the head's base.
  const float halfWidth = std::abs(camera->WorldToScreenPoint(base + engine::Vector3(0.4f, 0.0f, 0.0f)).x - head.x);
  const engine::Vector3 at = hand->transform().position();
  EXPECT_NEAR(at.x, head.x, halfWidth);
  EXPECT_GT(at.y, head.y);
  EXPECT_LT(at.y, head.y + 2.0f * halfWidth);
  // The hand slides the way to swipe: every first swipe of this level goes up from a queue.
  ASSERT_EQ(expected.direction, OrvelGames::Input::Direction::Up);
  EXPECT_GT(hand->rightTo.y, 100.0f);
  // Some slant is allowed, but the slide must be clearly upward: for a rise of 200 the sideways
  // part has to stay under 60.
  EXPECT_LT(std::abs(hand->rightTo.x), 0.3f * hand->rightTo.y);
  auto* states = Orvel::GetSystem<GameStates::GameStateSystem>();
  // Taken before the hint is followed, so that the comparison at the end shows whether the hand
  // started a game.
  const std::int32_t started = states->GamesStarted();

  Play(expected);
  EXPECT_EQ(Assistant().hintHand(), nullptr) << "the next touch takes the hint away";
  // The hand is still reached through the old pointer, which works because it is switched off and
  // kept in the pool, not destroyed.
  EXPECT_TRUE(world.StepUntil([&] { return !hand->gameObject().activeInHierarchy(); }, 120))
      << "the hand goes back to the pool";
  EXPECT_EQ(states->GamesStarted(), started) << "the hint's hand started the game again";
  EXPECT_EQ(engine::Log::Count("Popup prefab can not be found"), 0u);
}

TEST_F(HudButtons, UndoTakesBackTheLastSwipeAndIsGreyedOutWithNothingToTakeBack) {
  engine::Button& undo = HudButton("UndoButton");
  EXPECT_FALSE(undo.interactable()) << "nothing to take back at the start";
  const auto start = solver_test::SceneCells();
  // Taps the greyed-out button with a real finger: no undo may start and no cell may change.
  Tap(undo);
  EXPECT_FALSE(Undoer()->undoing());
  EXPECT_EQ(solver_test::SceneCells(), start);

  const auto solution = Solution();
  // Two swipes are played before the first undo, and neither may win the level, since a won board
  // cannot be taken back.
  ASSERT_GE(solution.size(), 3u);
  Play(solution[0]);
  const auto afterOne = solver_test::SceneCells();
  Play(solution[1]);
  // The second swipe must really change the cells, or finding the earlier board after the undo
  // would prove nothing.
  ASSERT_NE(solver_test::SceneCells(), afterOne);
  EXPECT_TRUE(undo.interactable());
  Tap(undo);
  // Waits for the undo to end and the board to be calm, as the cells are only worth comparing once
  // the vehicles have stopped.
  ASSERT_TRUE(world.StepUntil([] { return !Undoer()->undoing() && !content::ReplayDriver::BoardBusy(); }, 600));
  world.Step(10);
  EXPECT_EQ(solver_test::SceneCells(), afterOne);
  Tap(undo);
  ASSERT_TRUE(world.StepUntil([] { return !Undoer()->undoing() && !content::ReplayDriver::BoardBusy(); }, 600));
  world.Step(10);
  EXPECT_EQ(solver_test::SceneCells(), start);
  EXPECT_FALSE(undo.interactable()) << "every swipe was taken back";

  // The wins are compared with the count from before, so the check does not depend on the counter
  // starting at zero.
  const std::int32_t won = Orvel::GetSystem<GameStates::GameStateSystem>()->GamesWon();
  for (const Swipe& swipe : solution) Play(swipe);
  const auto full = solver_test::SceneCells();
  ASSERT_EQ(Orvel::GetSystem<GameStates::GameStateSystem>()->GamesWon(), won + 1);
  EXPECT_FALSE(undo.interactable()) << "a won board has nothing to take back";
  // Calls the click handler directly, past the button's greyed-out state, to show that the undo is
  // refused on a won board even if a click gets through.
  undo.onClick.Invoke();
  world.Step(30);
  EXPECT_FALSE(Undoer()->undoing());
  EXPECT_EQ(solver_test::SceneCells(), full);
}

}  // namespace
