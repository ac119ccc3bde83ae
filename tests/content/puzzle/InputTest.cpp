// Swipe detection on a real board: a finger that goes down on a vehicle becomes one of four
// directions once its summed drag reaches the threshold; the pick uses where it went down.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "game/board/GameInputManager.hpp"
#include "game/board/VehicleInput.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/InputEvents.hpp"

#include "engine/core/Objects.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/render/Camera.hpp"
#include "game/board/Constants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Input::Events::FingerTappedUpEvent;
using OrvelGames::Input::Events::VehicleReceivedInputEvent;
using puzzle_test::PuzzleWorld;
using puzzle_test::Recorder;

constexpr const char* kLevel = R"({"id": "input", "grid": ["...", "...", "..."], "queues": [[], [3], []]})";

// A board with one vehicle parked in column 1; the resolver is off, so swipes move nothing.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    puzzle.Move(1, -1, Direction::Up);
    engine::FindObjectOfType<OrvelGames::Input::VehicleInputResolver>()->gameObject().SetActive(false);
    inputs.events.clear();
  }

  // A finger down on the parked vehicle (or `offset` pixels from it) moving by `deltas`,
  // one per frame, then lifted.
  void Drag(const std::vector<engine::Vector2>& deltas, engine::Vector2 offset = {0.0f, 0.0f}) {
    engine::FingerPath path{.from = puzzle.ScreenPointOf(puzzle.Vehicle(1, 2)) + offset};
    const float frame = static_cast<float>(puzzle.world.platform().frameDelta());
    path.steps.push_back({.by = {0.0f, 0.0f}, .duration = frame});
    for (const auto& d : deltas) path.steps.push_back({.by = d, .duration = frame});
    path.steps.push_back({.by = {0.0f, 0.0f}, .duration = frame});
    puzzle.Play(path);
    puzzle.world.Step(static_cast<int>(deltas.size()) + 5);
  }

  std::vector<Direction> Directions() const {
    std::vector<Direction> result;
    for (const auto& e : inputs.events) result.push_back(e.Input->Direction);
    return result;
  }

  PuzzleWorld puzzle{kLevel};
  Recorder<VehicleReceivedInputEvent> inputs;
};

struct SwipeCase {
  const char* name;
  std::vector<engine::Vector2> deltas;  // scaled units per update
  std::vector<Direction> expected;
};

class SwipeTable : public InputTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTable, SendsTheExpectedInputs) {
  Drag(GetParam().deltas);
  EXPECT_EQ(Directions(), GetParam().expected);
  for (const auto& e : inputs.events) EXPECT_EQ(e.Vehicle, &puzzle.Vehicle(1, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeTable,
    ::testing::Values(
        SwipeCase{"OneRightThenNothingMore", {{12, 3}, {12, 3}, {0, 20}}, {Direction::Right}},
        SwipeCase{"DiagonalBelowThreshold", {{-7, 7}}, {}},
        SwipeCase{"DiagonalCompletedUpward", {{-7, 7}, {0, 3}}, {Direction::Up}},
        SwipeCase{"TieGoesVertical", {{10, -10}}, {Direction::Down}},
        SwipeCase{"ExactThresholdFires", {{10, 0}}, {Direction::Right}},
        SwipeCase{"LeftwardsOverSeveralUpdates", {{-4, 1}, {-4, 0}, {-4, 0}}, {Direction::Left}},
        SwipeCase{"JustBelowThreshold", {{9.9f, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, APartialDragCountsTowardsTheNextDragOnAVehicle) {
  Drag({{6, 0}});
  EXPECT_TRUE(inputs.events.empty());
  Drag({{4, 0}});
  EXPECT_EQ(Directions(), std::vector<Direction>{Direction::Right});
}

TEST_F(InputTest, ADragThatStartsOffEveryVehicleSendsNothing) {
  // The screen's corner shows the empty road beside the board.
  Drag({{50, 0}, {50, 0}}, engine::Vector2(5.0f, 5.0f) - puzzle.ScreenPointOf(puzzle.Vehicle(1, 2)));
  EXPECT_TRUE(inputs.events.empty());
}

TEST_F(InputTest, EveryLiftedFingerEndsTheGestureAndReportsTheTap) {
  Recorder<FingerTappedUpEvent> taps;
  const engine::Vector2 on = puzzle.ScreenPointOf(puzzle.Vehicle(1, 2));
  // A second finger, elsewhere, goes down and up while the first still rests on the vehicle.
  puzzle.Play(engine::FingerPath{.from = on, .steps = {{.duration = 0.2f}, {.by = {30, 0}, .duration = 0.05f}}});
  puzzle.Play(engine::FingerPath{.at = 0.05f, .from = {10, 10}, .steps = {{.duration = 0.05f}}});
  puzzle.world.Step(30);
  EXPECT_EQ(taps.size(), 2u);
  // The first finger's drag came after its gesture was ended by the other finger's lift.
  EXPECT_TRUE(inputs.events.empty());
}

TEST_F(InputTest, AfterAWinTouchesOnVehiclesSendNothing) {
  OrvelGames::EventExtensions::Send(OrvelGames::Systems::GameStates::Events::GameWonEvent::Create(nullptr));
  Drag({{20, 0}});
  EXPECT_TRUE(inputs.events.empty());
  EXPECT_FALSE(engine::FindObjectOfType<OrvelGames::Input::GameInputManager>(true)->gameObject().activeSelf());
}

// Where a drag goes down picks the vehicle, however far the finger moved in that first
// frame: at 20 frames per second the first frame's movement arrives with the down.
TEST(Pick, TheVehicleIsPickedWhereTheFingerWentDown) {
  PuzzleWorld puzzle(kLevel, 20.0);
  Recorder<VehicleReceivedInputEvent> inputs;
  auto& vehicle = puzzle.Vehicle(1, -1);
  const engine::Vector2 on = puzzle.ScreenPointOf(vehicle);
  // A slow frame brings the down and the whole first movement, which takes the finger well
  // off the vehicle.
  auto& touch = engine::TouchGestures::Instance();
  touch.Inject({.phase = engine::PointerPhase::Down, .id = 7, .position = on});
  touch.Inject({.phase = engine::PointerPhase::Move, .id = 7, .position = on + engine::Vector2(0.0f, 900.0f)});
  puzzle.world.Step();
  touch.Inject({.phase = engine::PointerPhase::Up, .id = 7, .position = on + engine::Vector2(0.0f, 900.0f)});
  puzzle.world.Step();
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs.events[0].Vehicle, &vehicle);
  EXPECT_EQ(inputs.events[0].Input->Direction, Direction::Up);
}

TEST(Pick, ADragOnTheRearOfAQueuesOneBlockFrontVehiclePicksItNotTheOneBehind) {
  PuzzleWorld puzzle(R"({"id": "rear", "grid": ["...", "...", "..."], "queues": [[], [1, 1], []]})");
  Recorder<VehicleReceivedInputEvent> inputs;
  auto& front = puzzle.Vehicle(1, -1);
  const auto queue = puzzle.Queue(1);
  ASSERT_EQ(queue.size(), 2u);
  auto* camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
  // The rear bumper, below the tail lights: the ray to it passes over the hood of the vehicle
  // behind. One cell back is towards the vehicle behind.
  const engine::Vector3 head = front.Blocks[0]->position();
  const engine::Vector3 back = queue[1]->transform().position() - front.transform().position();
  const engine::Vector3 tailLights = head + back * 0.42f + engine::Vector3(0.0f, 0.17f, 0.0f);
  const engine::Vector3 screen = camera->WorldToScreenPoint(tailLights);
  puzzle.Play(engine::FingerPath::Swipe({screen.x, screen.y}, {0.0f, 120.0f}, 0.1f));
  puzzle.world.Step(12);
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs.events[0].Vehicle, &front);
}

}  // namespace
