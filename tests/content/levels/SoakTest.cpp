// Random swipes on every shipped level: 24,000 seeded finger swipes in all, shared evenly
// among the levels, on random vehicles in random directions, at random intervals (often while
// another vehicle still moves), with the board's invariants checked after every stop.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/scenes/LevelRun.hpp"
#include "content/templates/BoardGeometry.hpp"

#include "game/board/Constants.hpp"
#include "game/board/GridManager.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Finger.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Systems::EventSystem::EventManager;
using OrvelGames::Vehicle::BlockVehicle;

// The soak's whole budget of swipes, spread evenly over the shipped levels, so that the run
// stays as long as the list grows (2,000 a level on a list of twelve).
constexpr int TOTAL_SWIPES = 24000;
// The world's frame rate, and the factor that turns seconds into frames: the busy limit of 6
// seconds is 360 frames, and the final rest of 2 seconds is 120.
constexpr double FPS = 60.0;
// Longest the resolver may stay busy without any vehicle stopping: one move (a full drive, a
// rewind and a pose reset) takes under three seconds.
constexpr int MAX_BUSY_FRAMES = static_cast<int>(6.0 * FPS);

// Listens to the game's events for as long as it lives, keeping a running count of stops and the
// latest fill progress.
struct StopCounter {
  int stops = 0;
  float progress = 0.0f;
  StopCounter() {
    EventManager::RegisterHandler<&StopCounter::OnStop>(this);
    EventManager::RegisterHandler<&StopCounter::OnProgress>(this);
  }
  // The handlers were registered with this object's address, so they must be removed before it
  // goes.
  ~StopCounter() {
    EventManager::UnregisterHandler<&StopCounter::OnStop>(this);
    EventManager::UnregisterHandler<&StopCounter::OnProgress>(this);
  }
  // A copy would not be registered itself, yet its destructor would unregister, so copying is
  // ruled out.
  StopCounter(const StopCounter&) = delete;
  StopCounter& operator=(const StopCounter&) = delete;
  void OnStop(const OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent&) { ++stops; }
  void OnProgress(const OrvelGames::Levels::Events::ProgressChangedEvent& e) { progress = e.FillProgress; }
};

// Drives one level with scripted fingers and checks the board as it goes. Run() queues the swipes,
// Step() advances a frame and watches for stops and for a stuck resolver, and Check() tests the
// invariants.
class Soak {
 public:
  explicit Soak(const content::LevelFile& level) : level(level) {
    engine::Screen::SetDpi(engine::kReferenceDpi);
    content::StartLevel(level, [this] { world.Step(); });
    // Each vehicle's queue column is noted before a swipe has moved anything, for Check() to
    // compare with blocks found below the board.
    for (auto* spawner : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>()) {
      for (auto* vehicle : spawner->SpawnedVehicles()) home[vehicle] = spawner->Column;
    }
    board = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
    resolver = engine::FindObjectOfType<OrvelGames::Input::VehicleInputResolver>();
    camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
    fingers = engine::GameObject::Create("SoakFingers")->AddComponent<engine::ScriptedInput>();
  }

  // The seed fixes the whole sequence. Vehicle, direction and wait are drawn from one generator in
  // that order, so an added or reordered draw changes all the swipes after it.
  void Run(std::uint32_t seed, int swipes) {
    std::mt19937 random(seed);
    for (int swipe = 0; swipe < swipes && !HasFailure(); ++swipe) {
      const auto vehicles = engine::FindObjectsOfType<BlockVehicle>();
      BlockVehicle* vehicle = vehicles[std::uniform_int_distribution<std::size_t>(0, vehicles.size() - 1)(random)];
      const auto direction = static_cast<Direction>(std::uniform_int_distribution<int>(0, 3)(random));
      Swipe(*vehicle, direction);
      // At 60 frames per second this is about 0.07 to 0.83 seconds, short enough for a swipe to
      // arrive while an earlier move is still under way.
      const int wait = std::uniform_int_distribution<int>(4, 50)(random);
      for (int f = 0; f < wait && !HasFailure(); ++f) Step();
    }
    // The swipes that still wait are resolved one by one, then the board comes to rest.
    while ((resolver->IsAnyVehicleMoving() || resolver->UnprocessedInputCount() > 0) && !HasFailure()) Step();
    // Step() checks the board after a stop; the Check() below looks at it once more when things
    // have settled.
    for (int f = 0; f < static_cast<int>(2 * FPS) && !HasFailure(); ++f) Step();
    Check();
    // Guards against a soak that passes because its swipes move nothing: with 2,000 swipes, more
    // than 1,000 stops are needed.
    EXPECT_GT(counter.stops, swipes / 2);
  }

 private:
  // A failed ASSERT leaves just the function it stands in, so the loops in Run() ask here whether
  // to go on.
  static bool HasFailure() { return ::testing::Test::HasFailure(); }

  // Aims at where the vehicle's first block is on screen at this moment, raised by the pick
  // height, and drags 40 pixels in the given direction.
  void Swipe(BlockVehicle& vehicle, Direction direction) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(vehicle.Blocks[0]->position() +
                                                              engine::Vectors::up * content::geometry::PICK_AIM_HEIGHT);
    const engine::Vector2 by = OrvelGames::Input::DirectionVector(direction) * 40.0f;
    // The path starts at the fingers' current time, with a negative time raised to 0.
    fingers->Add(engine::FingerPath::Swipe({screen.x, screen.y}, by, 0.05f,
                                           static_cast<float>(std::max(fingers->time(), 0.0))));
  }

  void Step() {
    const int before = counter.stops;
    world.Step();
    // The count grows while the resolver is busy and no vehicle stops, and falls back to 0 on a
    // stop or when the resolver is idle. A chain of moves thus passes however long it is, while
    // the 361st busy frame in a row without a stop fails.
    busyFrames = resolver->IsAnyVehicleMoving() && counter.stops == before ? busyFrames + 1 : 0;
    ASSERT_LE(busyFrames, MAX_BUSY_FRAMES) << "the resolver stayed busy\n" << Describe();
    // Several stops in one frame lead to a single check, made after the whole frame has run.
    if (counter.stops != before) Check();
  }

  static std::string Describe() {
    std::string text = content::DescribeVehicles();
    for (auto* vehicle : engine::FindObjectsOfType<BlockVehicle>()) {
      text += "exec=" + std::to_string(vehicle->isExecuting()) + " hit=" + std::to_string(vehicle->JustCollidedWithObstacle) +
              " action=" + std::to_string(vehicle->LastAction != nullptr) + " head " +
              std::to_string(vehicle->HeadCoordinates->X) + "," + std::to_string(vehicle->HeadCoordinates->Y) + "\n";
    }
    return text;
  }

  // The board's local x is the column and its local z the row. Rounding matters: 2.9998 is column
  // 3, and -0.6 is row -1, where a plain cast would give 2 and 0 and hide a block below the board.
  engine::Vector2Int CellOf(const engine::Vector3& position) const {
    const engine::Vector3 local = board->transform().InverseTransformPoint(position);
    return {static_cast<int>(std::lround(local.x)), static_cast<int>(std::lround(local.z))};
  }

  // Vehicles in the middle of a move are left out of the cell checks, as their blocks may lie
  // between cells, but their curves are collected. The vehicles must be gone through first, since
  // the object loop compares with that collection.
  void Check() {
    std::map<std::pair<int, int>, const BlockVehicle*> covered;
    std::set<const engine::GameObject*> moveCurves;
    for (auto* vehicle : engine::FindObjectsOfType<BlockVehicle>()) {
      if (vehicle->isExecuting()) {
        if (vehicle->LastAction && vehicle->LastAction->Spline) {
          moveCurves.insert(&vehicle->LastAction->Spline->gameObject());
        }
        continue;
      }
      for (const auto& block : vehicle->Blocks) {
        const engine::Vector2Int cell = CellOf(block->position());
        // There is no lower limit on the row, because queued vehicles wait below row 0.
        ASSERT_TRUE(cell.x >= 0 && cell.x < level.width && cell.y < level.height)
            << "a block left the board at (" << cell.x << ", " << cell.y << ")";
        if (cell.y < 0) {
          ASSERT_EQ(cell.x, home.at(vehicle)) << "a block below the board outside its queue column";
        }
        // Inserting fails when the cell is already taken. Cells below the board are entered too,
        // so overlaps in a queue are found as well.
        const auto [where, fresh] = covered.emplace(std::pair(cell.x, cell.y), vehicle);
        ASSERT_TRUE(fresh) << "two vehicles cover (" << cell.x << ", " << cell.y << ")\n" << Describe();
      }
    }
    for (const engine::GameObject* object : engine::Engine::Instance().AllObjects()) {
      // A curve whose move has ended waits, inactive, for the next move.
      if (object->IsDestroyed() || !object->activeInHierarchy() ||
          object->name() != OrvelGames::Constants::INPUT_SPLINE_NAME) {
        continue;
      }
      // An active curve must belong to a vehicle that is executing right now.
      ASSERT_TRUE(moveCurves.contains(object)) << "an InputSpline outlived its move";
    }
    ASSERT_GE(counter.progress, 0.0f);
    ASSERT_LE(counter.progress, 1.0f);
  }

  // Members are built in this order and destroyed in reverse: the world exists before the counter
  // registers its handlers and outlasts their removal.
  engine::testing::World world{engine::testing::WorldOptions{.fps = FPS, .dataDir = {}}};
  // Held by reference, so the caller's level must outlive the soak.
  const content::LevelFile& level;
  StopCounter counter;
  std::map<const OrvelGames::Vehicle::VehicleBase*, int> home;
  OrvelGames::Grid::GridManager* board = nullptr;
  OrvelGames::Input::VehicleInputResolver* resolver = nullptr;
  engine::Camera* camera = nullptr;
  engine::ScriptedInput* fingers = nullptr;
  int busyFrames = 0;
};

// Used twice: for the list of tests, and for the number of levels that share the swipes.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> names;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) names.push_back(file.string());
  return names;
}

class RandomSwipes : public ::testing::TestWithParam<std::string> {};

// The level is declared before the soak, which keeps a reference to it. The division drops any
// remainder; twelve levels get 2,000 swipes each.
TEST_P(RandomSwipes, KeepTheBoardConsistent) {
  const content::LevelFile level = content::LevelFile::Read(GetParam());
  Soak soak(level);
  const int swipes = TOTAL_SWIPES / static_cast<int>(ShippedLevels().size());
  // The seed depends on the level's id alone, so adding levels does not change it: "012" gives 12
  // * 7919 + 17 = 95045. The id has to start with a number, or stoi throws.
  soak.Run(static_cast<std::uint32_t>(std::stoi(level.id)) * 7919u + 17u, swipes);
}

// One test for each level, named after its file, so a failure can be run again on its own.
INSTANTIATE_TEST_SUITE_P(Levels, RandomSwipes, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) {
                           return "Level" + std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
