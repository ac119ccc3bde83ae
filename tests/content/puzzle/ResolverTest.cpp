// Move resolution on real boards: which swipes become moves, in which order, and the curve
// each move follows.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "game/board/Constants.hpp"
#include "game/core/events/VehicleEvents.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/spline/Spline.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Vehicle::BlockVehicle;
using OrvelGames::Vehicle::VehicleBase;
using OrvelGames::Vehicle::VehicleMovementType;
using OrvelGames::Vehicle::Events::VehicleReceivedFirstInput;
using OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent;
using puzzle_test::PuzzleWorld;
using puzzle_test::Recorder;

// Steps until a move's curve exists and returns it (null if none appears).
engine::Spline* WaitForCurve(PuzzleWorld& puzzle, int maxFrames = 60) {
  // The scene is checked before each step, so a curve that already exists is returned without
  // spending a frame. The lookup is by name alone: a curve left from an earlier move would be
  // returned too, so let the board settle first.
  for (int i = 0; i < maxFrames; ++i) {
    if (auto* holder = engine::Find(OrvelGames::Constants::INPUT_SPLINE_NAME)) {
      return holder->GetComponent<engine::Spline>();
    }
    puzzle.world.Step();
  }
  return nullptr;
}

// Compares only x and z, the board plane. The size check protects the indexing below, but being an
// ASSERT in a helper it leaves only this function, and the calling test goes on.
void ExpectPoints(const std::vector<engine::Vector3>& actual, const std::vector<engine::Vector3>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "point " << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << "point " << i;
  }
}

engine::Vector3 Mid(const engine::Vector3& a, const engine::Vector3& b) { return (a + b) * 0.5f; }

// A 4 x 5 board; column 2 is capped by an obstacle so a three-block vehicle parks with its
// head at (2, 3).
constexpr const char* kCurveBoard =
    R"({"id": "curves", "grid": ["..#.", "....", "....", "....", "...."], "queues": [[], [2], [3], []]})";

TEST(ResolverTest, ForwardCurveFromTheQueueRunsThroughTheBodyAndUpTheColumn) {
  PuzzleWorld puzzle(kCurveBoard);
  BlockVehicle& vehicle = puzzle.Vehicle(1, -1);
  // Copied before the swipe, because the blocks travel once the move begins and the curve is built
  // from where they stood.
  const engine::Vector3 b0 = vehicle.Blocks[0]->position();
  const engine::Vector3 b1 = vehicle.Blocks[1]->position();
  puzzle.Swipe(vehicle, Direction::Up);
  engine::Spline* curve = WaitForCurve(puzzle);
  ASSERT_NE(curve, nullptr);
  auto& grid = puzzle.grid();
  // The curve starts at the tail, not the head, so the body has a path to follow. Four points lead
  // in, with midpoints on both sides of the head, and the five rows follow: nine points in all.
  std::vector<engine::Vector3> expected{b1, Mid(b1, b0), b0, Mid(b0, grid.GetBlockPosition(1, 0))};
  for (int y = 0; y < 5; ++y) expected.push_back(grid.GetBlockPosition(1, y));
  ExpectPoints(curve->GetPoints(), expected);
  ASSERT_NE(vehicle.LastAction, nullptr);
  EXPECT_EQ(vehicle.LastAction->ActionType, VehicleMovementType::Forward);
  // The path counts only the cells driven into, rows 0 to 4, not the body points that the curve
  // adds.
  EXPECT_EQ(vehicle.LastAction->Path.size(), 5u);
}

TEST(ResolverTest, RightAngleSwipeIsAForwardTurnAlongTheRow) {
  PuzzleWorld puzzle(kCurveBoard);
  puzzle.Move(2, -1, Direction::Up);
  // The obstacle fills row 4 of column 2, so the three blocks stand in rows 3, 2 and 1 with the
  // head on top.
  BlockVehicle& vehicle = puzzle.Vehicle(2, 3);
  std::vector<engine::Vector3> blocks;
  for (const auto& b : vehicle.Blocks) blocks.push_back(b->position());
  puzzle.Swipe(vehicle, Direction::Left);
  engine::Spline* curve = WaitForCurve(puzzle);
  ASSERT_NE(curve, nullptr);
  auto& grid = puzzle.grid();
  // Only the head block, where the route bends, gets midpoints on either side; the stretch between
  // the two rear blocks has none. Three body blocks, two midpoints and the cells in columns 1 and
  // 0 make seven points.
  ExpectPoints(curve->GetPoints(),
               {blocks[2], blocks[1], Mid(blocks[1], blocks[0]), blocks[0],
                Mid(blocks[0], grid.GetBlockPosition(1, 3)), grid.GetBlockPosition(1, 3),
                grid.GetBlockPosition(0, 3)});
  EXPECT_EQ(vehicle.LastAction->ActionType, VehicleMovementType::Forward);
}

TEST(ResolverTest, OppositeSwipeBacksUpFromTheBoardEdgeToTheHeadCell) {
  PuzzleWorld puzzle(kCurveBoard);
  puzzle.Move(2, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(2, 3);
  puzzle.Swipe(vehicle, Direction::Down);
  engine::Spline* curve = WaitForCurve(puzzle);
  ASSERT_NE(curve, nullptr);
  auto& grid = puzzle.grid();
  // The points run from row 0 up to the head in row 3, against the direction of travel, so a
  // backward move follows its curve from the end to the start.
  ExpectPoints(curve->GetPoints(), {grid.GetBlockPosition(2, 0), grid.GetBlockPosition(2, 1),
                                    grid.GetBlockPosition(2, 2), grid.GetBlockPosition(2, 3)});
  EXPECT_EQ(vehicle.LastAction->ActionType, VehicleMovementType::Backward);
  // Three cells against four curve points: the head's own cell is on the curve but not in the
  // path.
  EXPECT_EQ(vehicle.LastAction->Path.size(), 3u);
}

TEST(ResolverTest, AlongItsHeadingAVehicleDrivesForwardAndAgainstItBacksUp) {
  // A two-block vehicle turned into row 2, heading Right, head at (2, 2).
  PuzzleWorld puzzle(R"({"id": "row", "grid": ["...", "...", "..."], "queues": [[2], [], []]})");
  puzzle.Move(0, -1, Direction::Up);
  puzzle.Move(0, 2, Direction::Right);
  BlockVehicle& vehicle = puzzle.Vehicle(2, 2);
  ASSERT_EQ(vehicle.HeadDirection, Direction::Right);
  puzzle.Swipe(vehicle, Direction::Left);
  ASSERT_NE(WaitForCurve(puzzle), nullptr);
  EXPECT_EQ(vehicle.LastAction->ActionType, VehicleMovementType::Backward);
  std::vector<int> columns;
  for (const auto& cell : vehicle.LastAction->Path) columns.push_back(cell->Coordinates->X);
  // Unlike the curve, the path is listed from the head outwards. Column 1 is still under the
  // vehicle's own tail, so its own body does not block it.
  EXPECT_EQ(columns, (std::vector<int>{1, 0}));
}

TEST(ResolverTest, RefusedSwipesLogTheDirectionAndSendOneStopEvent) {
  PuzzleWorld puzzle(R"({"id": "refuse", "grid": ["...", "...", "..."], "queues": [[], [], [3, 2]]})");
  // Declared after the world, so both recorders unregister before the world is torn down.
  Recorder<VehicleStoppedMovingEvent> stops;
  Recorder<VehicleReceivedFirstInput> moves;

  puzzle.Swipe(puzzle.Vehicle(2, -1), Direction::Down);
  puzzle.Settle();
  EXPECT_EQ(engine::Log::Count("Cant receive input to direction: Down"), 1u);
  EXPECT_EQ(stops.size(), 1u);

  puzzle.Move(2, -1, Direction::Up);
  // The accepted move sent a stop event of its own, which must not be counted with the refusal
  // that follows. The record of first inputs is kept on purpose.
  stops.events.clear();
  // The head is in the last column, so a swipe to the right points off the board.
  puzzle.Swipe(puzzle.Vehicle(2, 2), Direction::Right);
  puzzle.Settle();
  EXPECT_EQ(engine::Log::Count("Cant receive input to direction: Right"), 1u);
  EXPECT_EQ(stops.size(), 1u);
  // The one event comes from the accepted move; neither refused swipe announced a first input.
  EXPECT_EQ(moves.size(), 1u);
}

TEST(ResolverTest, ASwipeOnAVehicleBehindTheQueueFrontMovesNothing) {
  PuzzleWorld puzzle(R"({"id": "behind", "grid": ["...", "...", "..."], "queues": [[], [2, 2], []]})");
  Recorder<VehicleStoppedMovingEvent> stops;
  auto* second = dynamic_cast<BlockVehicle*>(puzzle.Queue(1).at(1));
  ASSERT_NE(second, nullptr);
  const engine::Vector3 before = second->transform().position();
  // Drops earlier messages, so the check below sees only what this swipe logs.
  engine::Log::ClearCapture();
  puzzle.Swipe(*second, Direction::Up);
  puzzle.Settle();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops.events[0].Vehicle, second);
  EXPECT_EQ(second->transform().position(), before);
  // Unlike a refused direction, this swipe ends with a stop event but no message.
  EXPECT_FALSE(engine::Log::Contains("Cant receive input"));
  EXPECT_EQ(engine::Find(OrvelGames::Constants::INPUT_SPLINE_NAME), nullptr);
}

TEST(ResolverTest, SwipesDuringAMoveAreResolvedOneByOneInArrivalOrder) {
  PuzzleWorld puzzle(R"({"id": "order", "grid": ["...", "...", "...", "...", "...", "..."],
                         "queues": [[2], [2], [2]]})");
  Recorder<VehicleReceivedFirstInput> starts;
  Recorder<VehicleStoppedMovingEvent> stops;
  // Taken while all three stand at their queue fronts; once a vehicle drives in, looking it up at
  // row -1 no longer finds it.
  VehicleBase* first = &puzzle.Vehicle(0, -1);
  VehicleBase* second = &puzzle.Vehicle(1, -1);
  VehicleBase* third = &puzzle.Vehicle(2, -1);
  puzzle.Swipe(puzzle.Vehicle(0, -1), Direction::Up);
  // The other swipes must arrive while the first move is running, otherwise nothing would have to
  // wait.
  puzzle.world.StepUntil([&] { return first->isExecuting(); }, 60);
  puzzle.Swipe(puzzle.Vehicle(1, -1), Direction::Up);
  puzzle.world.Step(12);
  puzzle.Swipe(puzzle.Vehicle(2, -1), Direction::Up);
  puzzle.world.Step(12);
  // At least 24 frames, 0.4 s at 60 fps, have passed since the first move began. The six rows make
  // that drive long enough to be still under way, with both later swipes held back.
  EXPECT_TRUE(first->isExecuting());
  EXPECT_FALSE(second->isExecuting());
  EXPECT_FALSE(third->isExecuting());
  ASSERT_TRUE(puzzle.Settle());

  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts.events[0].Vehicle, first);
  EXPECT_EQ(starts.events[1].Vehicle, second);
  EXPECT_EQ(starts.events[2].Vehicle, third);
  // One stop for each start, in the same order, shows that no waiting swipe was dropped or
  // resolved twice.
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_EQ(stops.events[0].Vehicle, first);
  EXPECT_EQ(stops.events[1].Vehicle, second);
  EXPECT_EQ(stops.events[2].Vehicle, third);
}

}  // namespace
