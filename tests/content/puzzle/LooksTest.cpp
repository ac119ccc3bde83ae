// How the board looks: its vehicles from the frame the level appears, and, from the level
// camera, where scenery and vehicles meet: the closed bar of a queue and the rear of a
// vehicle in row 0, the lot's far edge and a vehicle in the far row.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "content/levels/LevelImporter.hpp"
#include "content/registry.hpp"
#include "engine/core/Prefab.hpp"
#include "tests/support/World.hpp"

#include "game/board/Constants.hpp"
#include "game/vehicles/EntranceBarrier.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

using OrvelGames::Input::Direction;
using OrvelGames::Vehicle::VehicleSpawner;
using puzzle_test::PuzzleWorld;

namespace {

// The closed bar of a queue lies wholly below (on screen) the rear of a vehicle parked in
// row 0 of its column: it is not drawn across the vehicle.
TEST(Looks, TheClosedBarStaysOffTheRearOfAVehicleInRowZero) {
  PuzzleWorld puzzle(R"({"id": "look", "grid": ["...", "...", "^.."], "queues": [[1, 1], [], []]})");
  puzzle.Move(0, -1, Direction::Up);
  auto& parked = puzzle.Vehicle(0, 0);
  auto* camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
  const auto* spawner = engine::FindObjectsOfType<VehicleSpawner>().front();
  const auto* bar = spawner->GetComponentInChildren<OrvelGames::Vehicle::EntranceBarrier>()->bar.Get();
  ASSERT_NE(bar, nullptr);
  float barTop = -1e9f;
  for (const auto* renderer : bar->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Bounds b = renderer->bounds();
    for (int i = 0; i < 8; ++i) {
      const engine::Vector3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                                   (i & 4) ? b.max().z : b.min().z};
      barTop = std::max(barTop, camera->WorldToScreenPoint(corner).y);
    }
  }
  // The bottom of the parked vehicle's rear bumper.
  const engine::Vector3 rear = parked.Blocks[0]->position() + engine::Vector3(0.0f, 0.11f, -0.43f);
  EXPECT_LT(barTop, camera->WorldToScreenPoint(rear).y);
}

// A vehicle in the far row is drawn wholly on the lot, up to its roof.
TEST(Looks, AVehicleInTheFarRowIsDrawnOnTheLot) {
  PuzzleWorld puzzle(R"({"id": "far", "grid": ["...", "...", "...", "...", "...", "..."], "queues": [[], [1], []]})");
  puzzle.Move(1, -1, Direction::Up);
  auto& parked = puzzle.Vehicle(1, 5);
  auto* camera = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG)->GetComponent<engine::Camera>();
  const engine::GameObject* lot = engine::Find("Lot");
  ASSERT_NE(lot, nullptr);
  const engine::Bounds slab = lot->GetComponent<engine::MeshRenderer>()->bounds();
  const float farEdge = camera->WorldToScreenPoint({slab.center.x, slab.max().y, slab.max().z}).y;
  const engine::Vector3 head = parked.Blocks[0]->position();
  for (const engine::Vector3& top : {head + engine::Vector3(0.0f, 0.66f, 0.2f), head + engine::Vector3(0.0f, 0.40f, 0.43f)}) {
    EXPECT_LT(camera->WorldToScreenPoint(top).y, farEdge);
  }
}

// The level's content, once spawned, already holds its queues' vehicles: the frame it is
// first drawn in shows them.
TEST(Looks, TheQueuesHoldTheirVehiclesWhenTheLevelAppears) {
  engine::testing::World world;
  content::RegisterTemplates();
  const content::LevelFile level =
      content::LevelFile::Parse(R"({"id": "now", "grid": ["...", "..."], "queues": [[1, 2], [], [3]]})", "now.json");
  engine::Instantiate(content::LevelImporter::Import(level));
  const auto spawners = engine::FindObjectsOfType<VehicleSpawner>();
  ASSERT_EQ(spawners.size(), 3u);
  for (const VehicleSpawner* spawner : spawners) {
    EXPECT_EQ(spawner->SpawnedVehicles().size(), level.queues[static_cast<std::size_t>(spawner->Column)].size())
        << "column " << spawner->Column;
  }
}

// Triangles of every mesh drawn for a board (the lot, its cells, queues and vehicles), built
// with `quality` in use.
std::size_t BoardTriangles(const std::string& quality) {
  engine::testing::World world;
  content::RegisterTemplates();
  EXPECT_TRUE(engine::Engine::Instance().Get<engine::RenderSystem>().quality().Choose(quality));
  const content::LevelFile level = content::LevelFile::Parse(
      R"({"id": "lod", "grid": ["....", ".#..", "...."], "queues": [[1, 4], [2], [3, 1], []]})", "lod.json");
  engine::Instantiate(content::LevelImporter::Import(level));
  std::size_t triangles = 0;
  for (const engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
    if (renderer->mesh()) triangles += renderer->mesh()->indices.size() / 3;
  }
  return triangles;
}

// Low builds the board from coarser meshes; Medium and High keep the full ones, triangle for
// triangle as before levels of detail existed.
TEST(Looks, LowBuildsTheBoardFromFewerTriangles) {
  std::map<std::string, std::size_t> triangles;
  for (const char* quality : {"Low", "Medium", "High"}) triangles[quality] = BoardTriangles(quality);
  // The full meshes' count for this board, measured on them before coarse detail existed.
  EXPECT_EQ(triangles["Medium"], 16130u);
  EXPECT_EQ(triangles["High"], triangles["Medium"]);
  EXPECT_LT(triangles["Low"], triangles["Medium"] * 6 / 10);
}

}  // namespace
