// Level runs: scene, content, replay, result.
#include "content/scenes/LevelRun.hpp"

#include "content/levels/LevelImporter.hpp"
#include "content/registry.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/scenes/ReplayDriver.hpp"

#include "game/board/GridManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

// Runs a level to its end on frames that the caller supplies: nothing here advances the engine
// except `step`. StartLevel loads the scene, gives it a frame, makes it active and then spawns the
// level. PlayLevel adds a ReplayDriver on top and steps until the driver finishes or the frame
// budget runs out, then copies its findings into the result. DescribeVehicles and ResultLine turn
// that end state into text that can be compared between runs.
void StartLevel(const LevelFile& level, const std::function<void()>& step) {
  RegisterAll();
  const engine::Scene scene = engine::SceneManager::LoadScene(scenes::PUZZLE_SCENE);
  step();
  engine::SceneManager::SetActiveScene(scene);
  scenes::SpawnLevel(LevelImporter::Import(level), level);
  step();
  step();
}

LevelRunResult PlayLevel(const LevelFile& level, const Replay& replay,
                         const std::function<void()>& step, std::int64_t maxFrames,
                         std::function<void(std::size_t)> afterSwipe) {
  StartLevel(level, step);
  auto* driver = engine::GameObject::Create("ReplayDriver")->AddComponent<ReplayDriver>();
  driver->replay = replay;
  driver->afterSwipe = std::move(afterSwipe);
  // The budget is counted on the engine's frame counter, so `step` must advance it or the loop
  // cannot run out.
  const std::int64_t first = engine::Time::frameCount();
  while (!driver->finished() && engine::Time::frameCount() - first < maxFrames) step();

  LevelRunResult result;
  result.won = driver->won();
  // A win counts to the frame it was noted on: with first = 3 and a win on frame 250 the result is
  // 247.
  result.frames = (driver->won() ? driver->wonFrame() : engine::Time::frameCount()) - first;
  result.progress = driver->progress();
  result.error = driver->error();
  result.board = DescribeVehicles();
  return result;
}

std::string DescribeVehicles() {
  const auto* board = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
  std::vector<std::string> lines;
  for (auto* vehicle : engine::FindObjectsOfType<OrvelGames::Vehicle::BlockVehicle>()) {
    std::string line = fmt::format("head@{},{}:{} [", vehicle->HeadCoordinates->X,
                                   vehicle->HeadCoordinates->Y,
                                   OrvelGames::Input::DirectionName(vehicle->HeadDirection));
    for (const auto& block : vehicle->Blocks) {
      // Blocks are measured in the board's own space and rounded, so one resting at x 1.98, z 3.01
      // reads as (2,3).
      const engine::Vector3 p =
          board == nullptr ? block->position() : board->transform().InverseTransformPoint(block->position());
      line += fmt::format(" ({},{})", std::lround(p.x), std::lround(p.z));
    }
    lines.push_back(line + " ]");
  }
  // Sorting makes the text independent of the order in which the search returns the vehicles.
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

std::string ResultLine(const LevelRunResult& result) {
  // Rounding can print progress=1.000 beside not-won: 0.9996 does, since a win needs exactly 1.0.
  return fmt::format("result: {} frames={} progress={:.3f}", result.won ? "won" : "not-won",
                     result.frames, result.progress);
}

}  // namespace content
