// The level in the real engine, swiped by fingers and read back as cells.
#include "tests/content/solver/SimBoard.hpp"

#include "content/scenes/LevelRun.hpp"
#include "content/scenes/ReplayDriver.hpp"
#include "content/templates/BoardGeometry.hpp"

#include "game/board/Constants.hpp"
#include "game/board/GridManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Finger.hpp"
#include "engine/input/FingerPath.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace solver_test {

// Runs a level in the engine and reads it back in the same shape as the solver's board, so that
// both can be compared with a plain equality. The constructor starts the level by stepping the
// world; a swipe then drops a scripted finger on a vehicle, and Settle steps frames until nothing
// has moved for a while. Cells are worth reading only after that. In both readers the cells of one
// vehicle keep their order from the head, while the outer list is sorted, so the order in which
// vehicles are stored or found has no effect.
CellLists ModelCells(const OrvelGames::Solver::BoardState& state) {
  CellLists lists;
  for (const auto& v : state.vehicles) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < v.length; ++i) cells.emplace_back(v.PartX(i), v.PartY(i));
    lists.push_back(std::move(cells));
  }
  std::sort(lists.begin(), lists.end());
  return lists;
}

SimBoard::SimBoard(const content::LevelFile& level, double fps)
    : world(engine::testing::WorldOptions{.fps = fps, .dataDir = {}}) {
  engine::Screen::SetDpi(engine::kReferenceDpi);
  content::StartLevel(level, [this] { world.Step(); });
}

engine::GameObject* StartSwipe(const OrvelGames::Solver::Swipe& swipe) {
  auto* vehicle = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(content::ReplayDriver::FindVehicle(swipe.x, swipe.y));
  if (vehicle == nullptr) return nullptr;
  // The height lies 0.01 below the sum of bottom and height, so the aim point is just inside the
  // block and not on its upper edge.
  const float top = content::geometry::BLOCK_BOTTOM + content::geometry::BLOCK_HEIGHT - 0.01f;
  const engine::Vector3 aim = vehicle->Blocks[0]->position() + engine::Vectors::up * top;
  auto* camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
  // Fingers work in screen coordinates, so the point on the head block is projected through the
  // main camera first.
  const engine::Vector3 screen = camera->WorldToScreenPoint(aim);
  auto* fingers = engine::GameObject::Create("AgreementFinger")->AddComponent<engine::ScriptedInput>();
  fingers->Add(engine::FingerPath::Swipe({screen.x, screen.y}, OrvelGames::Input::DirectionVector(swipe.direction) * 40.0f, 0.05f));
  return &fingers->gameObject();
}

// False has two meanings here: no vehicle was found, or the board did not come to rest. The
// finger's object is destroyed in the second case too, so it does not linger into the next swipe.
bool SimBoard::Swipe(const OrvelGames::Solver::Swipe& swipe, const std::function<void()>& everyFrame) {
  engine::GameObject* fingers = StartSwipe(swipe);
  if (fingers == nullptr) return false;
  const bool settled = Settle(everyFrame);
  engine::Destroy(fingers);
  return settled;
}

bool SimBoard::Settle(const std::function<void()>& everyFrame) {
  // Long enough for the finger to lift and for a queue to finish sliding after a stop.
  const int calmFrames = static_cast<int>(std::ceil(0.55 / world.platform().frameDelta()));
  int calm = 0;
  for (int i = 0; i < 20000; ++i) {
    world.Step();
    if (everyFrame) everyFrame();
    // One busy frame sets the count back to zero, so only an unbroken run of calm frames ends the
    // wait; the frame limit above turns endless motion into false.
    calm = content::ReplayDriver::BoardBusy() ? 0 : calm + 1;
    if (calm >= calmFrames) return true;
  }
  return false;
}

bool SimBoard::WaitFor(const std::function<bool()>& done) {
  // Work on other threads runs in real time: a frame every millisecond, for up to ten seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The predicate is tested before the first step, so a condition that already holds costs no
  // frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

CellLists SceneCells() {
  const auto* board = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
  CellLists lists;
  for (auto* vehicle : engine::FindObjectsOfType<OrvelGames::Vehicle::BlockVehicle>()) {
    std::vector<std::pair<int, int>> cells;
    bool onBoard = false;
    for (const auto& block : vehicle->Blocks) {
      // In the board's own space x is the column and z the row. Rounding absorbs small offsets:
      // 1.98 becomes 2.
      const engine::Vector3 p = board->transform().InverseTransformPoint(block->position());
      cells.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z)));
      onBoard = onBoard || cells.back().second >= 0;
    }
    // One block at row 0 or above is enough, and then the cells below row 0 are listed as well: a
    // vehicle at rows 0 and -1 is kept with both. One that is wholly below is left out.
    if (onBoard) lists.push_back(std::move(cells));
  }
  std::sort(lists.begin(), lists.end());
  return lists;
}

float SimBoard::Progress() const {
  const auto* board = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
  return board->Grid->FillProgress;
}

}  // namespace solver_test
