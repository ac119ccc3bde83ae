// Vehicle queues on real boards: spacing, slides, the barrier and the hand-over to the next
// vehicle.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Vehicle::VehicleSpawner;
using puzzle_test::PuzzleWorld;

VehicleSpawner& SpawnerOf(int column) {
  for (auto* spawner : engine::FindObjectsOfType<VehicleSpawner>()) {
    if (spawner->Column == column) return *spawner;
  }
  ADD_FAILURE() << "no spawner for column " << column;
  std::abort();
}

float BarAngle(VehicleSpawner& spawner) {
  const float z = spawner.Barrier()->bar->localEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

float QueueOffset(VehicleSpawner& spawner) { return spawner.QueuedVehiclesParent()->localPosition().z; }

TEST(SpawnerTest, VehiclesLineUpNoseToTailBehindTheQueueFront) {
  PuzzleWorld puzzle(R"({"id": "line", "grid": ["..."], "queues": [[], [2, 3, 1], []]})");
  const auto queue = puzzle.Queue(1);
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0]->transform().localPosition().z, 0.0f);
  EXPECT_EQ(queue[1]->transform().localPosition().z, -2.0f);
  EXPECT_EQ(queue[2]->transform().localPosition().z, -5.0f);
  EXPECT_TRUE(queue[0]->IsFirstInQueue);
  EXPECT_FALSE(queue[1]->IsFirstInQueue);
  for (auto* vehicle : queue) {
    EXPECT_EQ(vehicle->HeadCoordinates->X, 1);
    EXPECT_EQ(vehicle->HeadCoordinates->Y, -1);
    EXPECT_EQ(vehicle->HeadDirection, Direction::Up);
  }
  EXPECT_EQ(SpawnerOf(1).gameObject().name(), "VehicleSpawner-2");
}

TEST(SpawnerTest, AFrontStoppedPartWayInSlidesTheQueueByItsAdvanceAndKeepsTheBarrierOpen) {
  // The three-block front drives up two rows before the obstacle stops it.
  PuzzleWorld puzzle(R"({"id": "part", "grid": ["#", ".", "."], "queues": [[3, 2]]})");
  VehicleSpawner& spawner = SpawnerOf(0);
  auto* front = puzzle.Queue(0).at(0);
  puzzle.Move(0, -1, Direction::Up);
  EXPECT_EQ(spawner.TotalShiftAmount(), 2);
  EXPECT_FLOAT_EQ(QueueOffset(spawner), 2.0f);
  EXPECT_FLOAT_EQ(BarAngle(spawner), -90.0f);
  EXPECT_EQ(puzzle.Queue(0).at(0), front);
  EXPECT_TRUE(front->IsFirstInQueue);
  EXPECT_FALSE(puzzle.Queue(0).at(1)->IsFirstInQueue);

  // A refused swipe on the front closes no move: the queue stays where it is.
  puzzle.Swipe(puzzle.Vehicle(0, 1), Direction::Down);
  puzzle.Settle();
  EXPECT_TRUE(engine::Log::Contains("Cant receive input to direction: Down"));
  EXPECT_EQ(spawner.TotalShiftAmount(), 2);
  EXPECT_FLOAT_EQ(QueueOffset(spawner), 2.0f);
}

TEST(SpawnerTest, AFrontThatDrivesInCompletelyClosesTheBarrierAndHandsOverToTheNext) {
  PuzzleWorld puzzle(R"({"id": "full", "grid": [".", ".", ".", ".", "."], "queues": [[2, 1]]})");
  VehicleSpawner& spawner = SpawnerOf(0);
  auto* next = puzzle.Queue(0).at(1);
  puzzle.Swipe(puzzle.Vehicle(0, -1), Direction::Up);
  puzzle.world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(BarAngle(spawner), -90.0f);
  puzzle.Settle();
  // Five rows driven, but the queue slides by the vehicle's length only.
  EXPECT_EQ(spawner.TotalShiftAmount(), 2);
  EXPECT_NEAR(BarAngle(spawner), 0.0f, 1e-3f);
  ASSERT_EQ(puzzle.Queue(0).size(), 1u);
  EXPECT_EQ(puzzle.Queue(0).at(0), next);
  EXPECT_TRUE(next->IsFirstInQueue);
  EXPECT_NEAR(next->transform().position().z, puzzle.grid().GetBlockPosition(0, 0).z - 1.0f, 1e-4f);
}

TEST(SpawnerTest, ASidewaysTurnWithTheTailStillInTheQueueSlidesItByOne) {
  // The two-block front stops in row 0 under the obstacle, then turns right along row 0.
  PuzzleWorld puzzle(R"({"id": "side", "grid": ["#..", "..."], "queues": [[2, 2], [], []]})");
  VehicleSpawner& spawner = SpawnerOf(0);
  auto* next = puzzle.Queue(0).at(1);
  // Row 0 of column 0 is free: the obstacle covers rows 1 and 2.
  puzzle.Move(0, -1, Direction::Up);
  EXPECT_EQ(spawner.TotalShiftAmount(), 1);
  puzzle.Move(0, 0, Direction::Right);
  EXPECT_EQ(spawner.TotalShiftAmount(), 2);
  ASSERT_EQ(puzzle.Queue(0).size(), 1u);
  EXPECT_TRUE(next->IsFirstInQueue);
  EXPECT_NEAR(next->transform().position().z, puzzle.grid().GetBlockPosition(0, 0).z - 1.0f, 1e-4f);
}

TEST(SpawnerTest, ALongVehicleReleasedAfterATurnBringsTheNextToTheQueueFront) {
  // The three-block front reaches row 0 (advance 1), turns into row 0 (advance 1): it is on
  // the board after 2 cells of slide, and the queue closes up the third.
  PuzzleWorld puzzle(R"({"id": "long", "grid": ["#...", "...."], "queues": [[3, 1], [], [], []]})");
  VehicleSpawner& spawner = SpawnerOf(0);
  auto* next = puzzle.Queue(0).at(1);
  puzzle.Move(0, -1, Direction::Up);
  puzzle.Move(0, 0, Direction::Right);
  EXPECT_EQ(spawner.TotalShiftAmount(), 3);
  ASSERT_EQ(puzzle.Queue(0).size(), 1u);
  EXPECT_NEAR(next->transform().position().z, puzzle.grid().GetBlockPosition(0, 0).z - 1.0f, 1e-4f);
}

TEST(SpawnerTest, EventsAboutOtherQueuesChangeNothing) {
  PuzzleWorld puzzle(R"({"id": "other", "grid": ["..", ".."], "queues": [[2, 1], [2, 1]]})");
  puzzle.Move(1, -1, Direction::Up);
  EXPECT_EQ(SpawnerOf(0).TotalShiftAmount(), 0);
  EXPECT_NEAR(BarAngle(SpawnerOf(0)), 0.0f, 1e-3f);
  EXPECT_EQ(SpawnerOf(1).TotalShiftAmount(), 2);
}

}  // namespace
