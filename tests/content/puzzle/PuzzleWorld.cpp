// Puzzle test world: scene, level, swipes and settling.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "content/scenes/LevelRun.hpp"
#include "content/scenes/ReplayDriver.hpp"
#include "content/templates/BoardGeometry.hpp"

#include "game/board/Constants.hpp"
#include "game/board/GridManager.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Finger.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace puzzle_test {

using OrvelGames::Input::Direction;

// Runs one level in a live engine and plays it the way a finger would. The constructor parses the
// JSON, sets the DPI, then starts the level, lending it a callback that steps the world. Lookups
// search the engine's objects afresh on each call, so they reflect the board as it is now. Swiping
// only schedules a finger path; nothing happens until the world is stepped, which a test does
// itself or leaves to the wait that ends a full move.
PuzzleWorld::PuzzleWorld(const std::string& levelJson, double fps)
    : world(engine::testing::WorldOptions{.fps = fps, .dataDir = {}}),
      level(content::LevelFile::Parse(levelJson, "test level")) {
  engine::Screen::SetDpi(engine::kReferenceDpi);
  content::StartLevel(level, [this] { world.Step(); });
}

OrvelGames::Grid::Grid& PuzzleWorld::grid() {
  return *engine::FindObjectOfType<OrvelGames::Grid::GridManager>()->Grid;
}

OrvelGames::Vehicle::BlockVehicle& PuzzleWorld::Vehicle(int x, int y) {
  // The cast gives null both when nothing is found and when the vehicle found is of another type,
  // so both cases fail below.
  auto* vehicle = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(content::ReplayDriver::FindVehicle(x, y));
  if (vehicle == nullptr) {
    ADD_FAILURE() << "no vehicle with its head at (" << x << ", " << y << ")";
    // The recorded failure does not stop the test, and there is no object to return a reference
    // to, so the whole test program ends here.
    std::abort();
  }
  return *vehicle;
}

std::vector<OrvelGames::Vehicle::VehicleBase*> PuzzleWorld::Queue(int x) {
  for (auto* spawner : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>()) {
    if (spawner->Column == x) return spawner->SpawnedVehicles();
  }
  return {};
}

engine::Vector2 PuzzleWorld::ScreenPointOf(const OrvelGames::Vehicle::BlockVehicle& vehicle) {
  const engine::Vector3 aim = vehicle.Blocks[0]->position() + engine::Vectors::up * content::geometry::PICK_AIM_HEIGHT;
  auto* camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
  const engine::Vector3 screen = camera->WorldToScreenPoint(aim);
  return {screen.x, screen.y};
}

void PuzzleWorld::Play(engine::FingerPath path) {
  // Each call makes its own holder, so a second swipe can be scheduled while an earlier one is
  // still playing.
  engine::GameObject* holder = engine::GameObject::Create("TestFinger");
  auto* script = holder->AddComponent<engine::ScriptedInput>();
  script->Add(std::move(path));
}

void PuzzleWorld::Swipe(OrvelGames::Vehicle::BlockVehicle& vehicle, Direction direction) {
  const engine::Vector2 by = OrvelGames::Input::DirectionVector(direction) * 40.0f;
  Play(engine::FingerPath::Swipe(ScreenPointOf(vehicle), by, 0.1f));
}

bool PuzzleWorld::Settle(int maxFrames) {
  int calm = 0;
  // Rest must last 0.6 s whatever the frame rate: about 36 frames at 60 fps, 18 at 30 fps.
  const int calmFrames = static_cast<int>(std::ceil(0.6 / world.platform().frameDelta()));
  for (int i = 0; i < maxFrames; ++i) {
    world.Step();
    const bool busy = content::ReplayDriver::BoardBusy();
    // One busy frame restarts the count, so a short pause between two queued moves is not taken
    // for rest.
    calm = busy ? 0 : calm + 1;
    if (calm >= calmFrames) return true;
  }
  return false;
}

void PuzzleWorld::Move(int x, int y, Direction direction) {
  Swipe(Vehicle(x, y), direction);
  EXPECT_TRUE(Settle()) << "board did not come to rest after the swipe on (" << x << ", " << y << ")";
}

engine::Vector2Int PuzzleWorld::CellOf(const engine::Vector3& world) {
  const auto* board = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
  // The board's local space has one unit per cell, with rows along z. Rounding makes 1.4 column 1
  // and -0.6 row -1, the queue front.
  const engine::Vector3 local = board->transform().InverseTransformPoint(world);
  return {static_cast<int>(std::lround(local.x)), static_cast<int>(std::lround(local.z))};
}

}  // namespace puzzle_test
