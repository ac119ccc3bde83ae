// Vehicle moves on real boards: straight drives, turns that straighten or rewind, snaps after
// contacts (from the queue row too), shakes, and the entered-playground event.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "game/board/BlockController.hpp"
#include "game/board/ObstacleBase.hpp"
#include "game/core/events/VehicleEvents.hpp"

#include "engine/core/Objects.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Vehicle::BlockVehicle;
using OrvelGames::Vehicle::Events::VehicleCollidedWithObstacleEvent;
using OrvelGames::Vehicle::Events::VehicleEnteredPlaygroundEvent;
using OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent;
using puzzle_test::PuzzleWorld;
using puzzle_test::Recorder;

// Gives one cell per block in the order of Blocks, head first, so an expected list checks the
// order of the body as well as the cells: a three-block vehicle pointing up from 0,3 gives {0,3},
// {0,2}, {0,1}.
std::vector<engine::Vector2Int> Cells(PuzzleWorld& puzzle, const BlockVehicle& vehicle) {
  std::vector<engine::Vector2Int> cells;
  for (const auto& block : vehicle.Blocks) cells.push_back(puzzle.CellOf(block->position()));
  return cells;
}

// Every block stands exactly on its cell's centre.
void ExpectOnCells(PuzzleWorld& puzzle, const BlockVehicle& vehicle) {
  // Rows outside the grid have no block to ask for a centre, so theirs is worked out from row 0 of
  // the same column: for cell y = -1 the centre is row 0 plus one unit back. The column itself
  // must exist in the grid.
  for (const auto& block : vehicle.Blocks) {
    const engine::Vector2Int cell = puzzle.CellOf(block->position());
    const engine::Vector3 centre = puzzle.grid().GetBlock(cell.x, cell.y) != nullptr
                                       ? puzzle.grid().GetBlockPosition(cell.x, cell.y)
                                       : puzzle.grid().GetBlockPosition(cell.x, 0) +
                                             engine::Vectors::back * static_cast<float>(-cell.y);
    // Only x and z are compared, so a block's height never fails this check.
    EXPECT_NEAR(block->position().x, centre.x, 1e-3f);
    EXPECT_NEAR(block->position().z, centre.z, 1e-3f);
  }
}

using Cell = engine::Vector2Int;

TEST(VehicleTest, ADriveUpAnEmptyColumnEndsAtTheTopRowStraight) {
  // The first string of a grid is its top row, so four strings give rows 3 down to 0. Queues are
  // listed by column, and each number is the length of a vehicle in blocks: here one of three
  // waits below column 0.
  PuzzleWorld puzzle(R"({"id": "up", "grid": ["..", "..", "..", ".."], "queues": [[3], []]})");
  Recorder<VehicleStoppedMovingEvent> stops;
  // A queue's front vehicle waits with its head in row -1, which is how the moves and lookups here
  // address it.
  puzzle.Move(0, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(0, 3);
  EXPECT_EQ(Cells(puzzle, vehicle), (std::vector<Cell>{{0, 3}, {0, 2}, {0, 1}}));
  EXPECT_TRUE(vehicle.IsInStraightPose());
  ExpectOnCells(puzzle, vehicle);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops.events[0].Coordinates->Y, 3);
  // The event must carry a coordinates object of its own. If it shared the vehicle's, a later move
  // could change what a listener had kept.
  EXPECT_NE(stops.events[0].Coordinates.get(), vehicle.HeadCoordinates.get());
}

TEST(VehicleTest, ATurnWithRoomStraightensIntoTheRowAndTakesTheNewHeading) {
  PuzzleWorld puzzle(R"({"id": "turn", "grid": ["....", "....", "...."], "queues": [[3], [], [], []]})");
  puzzle.Move(0, -1, Direction::Up);
  // The vehicle is named by its head cell, so this turn starts from 0,2, where the drive up the
  // three rows ended.
  puzzle.Move(0, 2, Direction::Right);
  BlockVehicle& vehicle = puzzle.Vehicle(3, 2);
  EXPECT_EQ(vehicle.HeadDirection, Direction::Right);
  // Four columns leave space for the whole body: the head goes on to column 3 and the tail clears
  // the corner, ending in column 1.
  EXPECT_EQ(Cells(puzzle, vehicle), (std::vector<Cell>{{3, 2}, {2, 2}, {1, 2}}));
  ExpectOnCells(puzzle, vehicle);
}

TEST(VehicleTest, ATurnTooShortForTheBodyRewindsToThePreMovePoseAndHeading) {
  // From column 1 of three, a right turn has only the cell 2,2 ahead of it, too little to pull
  // three blocks round the corner.
  PuzzleWorld puzzle(R"({"id": "rewind", "grid": ["...", "...", "..."], "queues": [[], [3], []]})");
  puzzle.Move(1, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(1, 2);
  std::vector<engine::Vector3> before;
  for (const auto& b : vehicle.Blocks) before.push_back(b->position());
  // Created after the first drive so that its stop is not counted, only those of the turn.
  Recorder<VehicleStoppedMovingEvent> stops;
  puzzle.Move(1, 2, Direction::Right);
  EXPECT_EQ(vehicle.HeadDirection, Direction::Up);
  EXPECT_EQ(vehicle.HeadCoordinates->X, 1);
  EXPECT_EQ(vehicle.HeadCoordinates->Y, 2);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(glm::distance(vehicle.Blocks[i]->position(), before[i]), 0.0f, 1e-3f) << "block " << i;
    // The pose facing up has the identity rotation, so this finds a block that came back to its
    // place but stayed partly turned.
    EXPECT_NEAR(engine::Angle(vehicle.Blocks[i]->rotation(), engine::kIdentityRotation), 0.0f, 0.5f);
  }
  // The drive into the turn and the way back count as one move, with one stop at the end.
  EXPECT_EQ(stops.size(), 1u);
}

TEST(VehicleTest, AContactDuringTheRewindLeavesTheRewindToFinish) {
  // The second vehicle is a single block parked at 2,2. The turn goes left, away from it, so the
  // only contact between the two is the one the test makes by hand.
  PuzzleWorld puzzle(R"({"id": "late", "grid": ["...", "...", "..."], "queues": [[], [3], [1]]})");
  puzzle.Move(1, -1, Direction::Up);
  puzzle.Move(2, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(1, 2);
  BlockVehicle& other = puzzle.Vehicle(2, 2);
  std::vector<engine::Vector3> before;
  for (const auto& b : vehicle.Blocks) before.push_back(b->position());
  Recorder<VehicleStoppedMovingEvent> stops;
  Recorder<VehicleCollidedWithObstacleEvent> hits;
  puzzle.Swipe(vehicle, Direction::Left);
  // The turn left has one cell: the body ends bent and drives back. Part-way back, a contact.
  puzzle.world.StepUntil([&] { return vehicle.isExecuting(); }, 60);
  ASSERT_TRUE(puzzle.world.StepUntil([&] { return vehicle.Progress >= 0.999; }, 300));
  // Progress climbs to about 1 on the way out and falls during the rewind. A lower value six
  // frames later, with the move still executing, proves that the contact below lands in the rewind
  // and not before or after it.
  const double turned = vehicle.Progress;
  puzzle.world.Step(6);
  ASSERT_TRUE(vehicle.isExecuting());
  ASSERT_LT(vehicle.Progress, turned);
  // Calling the handler directly fixes the frame of the contact. It must neither mark the vehicle
  // as having collided nor cut the rewind short, or the blocks would not get back to their saved
  // positions.
  vehicle.OnCollidedWithAnotherVehicle(&other);
  EXPECT_FALSE(vehicle.JustCollidedWithObstacle);
  ASSERT_TRUE(puzzle.Settle());
  EXPECT_EQ(stops.size(), 1u);
  EXPECT_EQ(vehicle.HeadDirection, Direction::Up);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(glm::distance(vehicle.Blocks[i]->position(), before[i]), 0.0f, 1e-3f) << "block " << i;
  }
}

TEST(VehicleTest, AVehicleStoppedByAnotherSnapsToItsHeadCellAndTheOtherShakes) {
  PuzzleWorld puzzle(R"({"id": "bump", "grid": ["..", "..", "..", "..", ".."], "queues": [[2, 2], []]})");
  puzzle.Move(0, -1, Direction::Up);
  BlockVehicle& parked = puzzle.Vehicle(0, 4);
  // Taken before the hit, so that the end of the test can show that the shake put the parked
  // vehicle back.
  const engine::Vector3 rest = parked.transform().position();
  Recorder<VehicleStoppedMovingEvent> stops;
  // Once the first vehicle has left, the second one of the queue is found at the front, with its
  // head in row -1.
  BlockVehicle& mover = puzzle.Vehicle(0, -1);
  // Only the swipe is made here, and the frames are stepped by hand, because the parked vehicle's
  // collision flag is up only while it shakes and is down again once everything has settled.
  puzzle.Swipe(mover, Direction::Up);
  bool shook = false;
  for (int i = 0; i < 400 && !(stops.size() > 0); ++i) {
    puzzle.world.Step();
    if (parked.JustCollidedWithObstacle) shook = true;
  }
  EXPECT_TRUE(shook);
  ASSERT_TRUE(puzzle.Settle());
  EXPECT_EQ(stops.size(), 1u);
  // The parked vehicle fills rows 4 and 3, so row 2 is the last free cell for the mover's head.
  EXPECT_EQ(Cells(puzzle, mover), (std::vector<Cell>{{0, 2}, {0, 1}}));
  ExpectOnCells(puzzle, mover);
  EXPECT_NEAR(glm::distance(parked.transform().position(), rest), 0.0f, 1e-4f);
  EXPECT_FALSE(parked.JustCollidedWithObstacle);
}

TEST(VehicleTest, AVehicleStoppedByAnObstacleSnapsAndOnlyThatObstacleShakes) {
  PuzzleWorld puzzle(R"({"id": "wall", "grid": ["##", "..", ".."], "queues": [[2], []]})");
  Recorder<VehicleCollidedWithObstacleEvent> hits;
  puzzle.Move(0, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(0, 1);
  EXPECT_EQ(Cells(puzzle, vehicle), (std::vector<Cell>{{0, 1}, {0, 0}}));
  ExpectOnCells(puzzle, vehicle);
  // Both cells of the top row are obstacles, but only the one in the vehicle's column may report a
  // hit. Its parent must be the controller of block 0,2, not that of its neighbour at 1,2.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.events[0].Obstacle->transform().parent(),
            &puzzle.grid().GetBlock(0, 2)->BlockController->transform());
}

// One way of blocking row 0 of column 1: the name becomes the test's suffix and the level is the
// board's JSON.
struct RowMinusOneCase {
  const char* name;
  const char* level;
};

class SnapFromTheQueueRow : public ::testing::TestWithParam<RowMinusOneCase> {};

// Column 1's row 0 is taken (by a vehicle slid in from column 0, or by an obstacle): the
// front vehicle of column 1 touches it with its head still in row -1 and snaps back to the
// queue front, one unit behind row 0.
TEST_P(SnapFromTheQueueRow, SnapsBackToTheQueueFront) {
  PuzzleWorld puzzle(GetParam().level);
  // Without an obstacle at 1,0 the blocker has to be driven there: the single block from column 0
  // goes up to 0,0, the only row, and then right to 1,0. This comes before the recorder is made,
  // so its stops are not counted.
  if (puzzle.level.CellType(1, 0) != OrvelGames::Grid::BlockType::BigObstacle) {
    puzzle.Move(0, -1, Direction::Up);
    puzzle.Move(0, 0, Direction::Right);
  }
  BlockVehicle& front = puzzle.Vehicle(1, -1);
  Recorder<VehicleStoppedMovingEvent> stops;
  puzzle.Move(1, -1, Direction::Up);
  EXPECT_EQ(stops.size(), 1u);
  EXPECT_EQ(front.HeadCoordinates->Y, -1);
  // The grid has no block in row -1 to ask, so the expected place is worked out from row 0.
  const engine::Vector3 queueFront = puzzle.grid().GetBlockPosition(1, 0) + engine::Vectors::back;
  EXPECT_NEAR(front.Blocks[0]->position().x, queueFront.x, 1e-3f);
  EXPECT_NEAR(front.Blocks[0]->position().z, queueFront.z, 1e-3f);
  EXPECT_TRUE(front.IsFirstInQueue);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, SnapFromTheQueueRow,
    ::testing::Values(RowMinusOneCase{"AnotherVehicle", R"({"id": "q", "grid": [".."], "queues": [[1], [2]]})"},
                      RowMinusOneCase{"AnObstacle", R"({"id": "q", "grid": [".#"], "queues": [[], [2]]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleTest, ATurnStoppedAtOnceKeepsItsOldHeading) {
  // The obstacle stands at 1,2, right beside the head at 0,2, so the turn to the right cannot gain
  // a single cell. Heading, cells and block rotations must all be as before the swipe.
  PuzzleWorld puzzle(R"({"id": "stuck", "grid": [".#", "..", ".."], "queues": [[2], []]})");
  puzzle.Move(0, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(0, 2);
  puzzle.Move(0, 2, Direction::Right);
  EXPECT_EQ(vehicle.HeadDirection, Direction::Up);
  EXPECT_EQ(Cells(puzzle, vehicle), (std::vector<Cell>{{0, 2}, {0, 1}}));
  for (const auto& block : vehicle.Blocks) {
    EXPECT_NEAR(engine::Angle(block->rotation(), engine::kIdentityRotation), 0.0f, 0.5f);
  }
}

TEST(VehicleTest, EnteredPlaygroundIsSentOnceWhenTheTailReachesRowZero) {
  PuzzleWorld puzzle(R"({"id": "enter", "grid": ["...", "...", "...", "..."], "queues": [[2], [], []]})");
  // Listens before the drive, since the event is sent during it, when the second block has come
  // onto the board.
  Recorder<VehicleEnteredPlaygroundEvent> entered;
  puzzle.Move(0, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(0, 3);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered.events[0].Vehicle, &vehicle);
  EXPECT_TRUE(vehicle.DidCompletelyEnterPlayground);
  // Two more moves, along the top row and down column 2, keep the vehicle on the board and must
  // not send the event again.
  puzzle.Move(0, 3, Direction::Right);
  puzzle.Move(2, 3, Direction::Down);
  EXPECT_EQ(entered.size(), 1u);
}

TEST(VehicleTest, AParkedVehicleTouchedByAnObstacleHasNoMoveToStop) {
  PuzzleWorld puzzle(R"({"id": "parked", "grid": ["#.", ".."], "queues": [[], [2]]})");
  puzzle.Move(1, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(1, 1);
  // The obstacle hangs as the second child of the cell's block controller, so this lookup depends
  // on the order of the controller's children.
  auto* obstacle = puzzle.grid().GetBlock(0, 1)->BlockController->transform().GetChild(1)->gameObject()
                       .GetComponent<OrvelGames::Obstacles::ObstacleBase>();
  Recorder<VehicleStoppedMovingEvent> stops;
  Recorder<VehicleCollidedWithObstacleEvent> hits;
  // No move is running when the contact is reported, so there is nothing to end: no stop event, no
  // collision event and no new action may follow.
  vehicle.OnCollidedWithObstacle(obstacle);
  puzzle.Settle();
  EXPECT_EQ(stops.size(), 0u);
  EXPECT_EQ(hits.size(), 0u);
  EXPECT_FALSE(vehicle.isExecuting());
}

TEST(VehicleTest, RepeatedHitsLeaveShakenThingsWhereTheyRest) {
  PuzzleWorld puzzle(R"({"id": "shake", "grid": ["#..", "..."], "queues": [[], [2], [2]]})");
  puzzle.Move(1, -1, Direction::Up);
  puzzle.Move(2, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(1, 1);
  BlockVehicle& other = puzzle.Vehicle(2, 1);
  engine::Transform* obstacle = puzzle.grid().GetBlock(0, 1)->BlockController->transform().GetChild(1);
  auto* shaker = obstacle->gameObject().GetComponent<OrvelGames::Obstacles::ObstacleBase>();
  // The resting places are read before the first hit. A shake that took the displaced position for
  // its resting place would drift a little further with each of the four hits, which the tight
  // tolerance at the end would show.
  const engine::Vector3 vehicleRest = vehicle.transform().position();
  const engine::Vector3 obstacleRest = obstacle->position();
  // Each new hit lands while the previous shake has the thing displaced.
  for (int hit = 0; hit < 4; ++hit) {
    vehicle.OnCollidedWithAnotherVehicle(&other);
    shaker->ShakeObstacle();
    puzzle.world.Step(5);
    EXPECT_TRUE(vehicle.JustCollidedWithObstacle);
    EXPECT_GT(glm::distance(vehicle.transform().position(), vehicleRest), 0.0f);
  }
  // Half a second lets the last shake run out before the resting places are compared.
  puzzle.world.StepSeconds(0.5);
  EXPECT_FALSE(vehicle.JustCollidedWithObstacle);
  EXPECT_NEAR(glm::distance(vehicle.transform().position(), vehicleRest), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(obstacle->position(), obstacleRest), 0.0f, 1e-5f);
}

}  // namespace

// A barricade stops what crosses its edge and nothing else: a two-block vehicle turning out of
// a corner cell never crosses the cell's far edge, nor the edge behind its new direction.
struct TurnPastBarricadeCase {
  const char* name;
  const char* level;
  int column;           // of the queue the vehicle comes from
  Direction turn;
  std::vector<Cell> cells;  // after the turn
};

class TurnPastBarricade : public ::testing::TestWithParam<TurnPastBarricadeCase> {};

TEST_P(TurnPastBarricade, TheVehicleTurns) {
  const auto& c = GetParam();
  PuzzleWorld puzzle(c.level);
  // Every board here has two rows, so the drive up ends with the head in row 1, in the corner cell
  // that holds the barricade.
  puzzle.Move(c.column, -1, Direction::Up);
  BlockVehicle& vehicle = puzzle.Vehicle(c.column, 1);
  puzzle.Move(c.column, 1, c.turn);
  EXPECT_EQ(Cells(puzzle, vehicle), c.cells);
  ExpectOnCells(puzzle, vehicle);
}

// On the two-column boards the tail stays in the corner cell, as in {1,1}, {0,1} for the right
// turn. The third board has three columns, so the vehicle slides on to {2,1}, {1,1} and leaves the
// corner behind.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TurnPastBarricade,
    ::testing::Values(
        TurnPastBarricadeCase{"FarEdgeTurningRight", R"({"id": "b", "grid": ["^.", ".."], "queues": [[2], []]})", 0,
                              Direction::Right, {{1, 1}, {0, 1}}},
        TurnPastBarricadeCase{"FarEdgeTurningLeft", R"({"id": "b", "grid": [".^", ".."], "queues": [[], [2]]})", 1,
                              Direction::Left, {{0, 1}, {1, 1}}},
        TurnPastBarricadeCase{"EdgeBehindTheNewDirection", R"({"id": "b", "grid": ["<..", "..."], "queues": [[2], [], []]})",
                              0, Direction::Right, {{2, 1}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });
