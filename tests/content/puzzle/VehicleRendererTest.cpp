// The shipped vehicles' bending bodies: the five-frame start-up, points tied to their
// nearest blocks and following them, a body at rest that costs nothing, and a body that
// goes with its vehicle.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"

#include "game/vehicles/VehicleRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Vehicle::BlockVehicle;
using OrvelGames::Vehicle::VehicleRenderer;
using puzzle_test::PuzzleWorld;

VehicleRenderer& RendererOf(const BlockVehicle& vehicle) {
  for (auto* renderer : engine::FindObjectsOfType<VehicleRenderer>())
    if (renderer->vehicle.Get() == &vehicle) return *renderer;
  ADD_FAILURE() << "no renderer for the vehicle";
  std::abort();
}

bool AllShown(const VehicleRenderer& renderer) {
  return !renderer.renderers.empty() &&
         std::all_of(renderer.renderers.begin(), renderer.renderers.end(),
                     [](const auto& r) { return r && r->enabled(); });
}

bool NoneShown(const VehicleRenderer& renderer) {
  return std::none_of(renderer.renderers.begin(), renderer.renderers.end(),
                      [](const auto& r) { return r && r->enabled(); });
}

// Largest distance of a spline point from where its block carries it.
float Lag(const VehicleRenderer& renderer) {
  const auto points = renderer.spline->GetPoints(engine::SplineSpace::World);
  float worst = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i)
    worst = std::max(worst, glm::distance(points[i], renderer.closestBlocks[i]->TransformPoint(renderer.initialPositions[i])));
  return worst;
}

TEST(VehicleRendererTest, TheBodyStaysHiddenForFourFrameEndsAndAppearsFittedToTheBlocks) {
  engine::testing::World world;
  content::RegisterTemplates();
  engine::GameObject* root = engine::Instantiate(*engine::PrefabRegistry::Find(content::templates::VehicleName(3)),
                                         engine::Vector3(2.0f, 0.0f, 5.0f), engine::Euler({0.0f, 90.0f, 0.0f}));
  auto* vehicle = root->GetComponent<BlockVehicle>();
  VehicleRenderer* renderer = root->GetComponentInChildren<VehicleRenderer>();
  ASSERT_NE(renderer, nullptr);
  for (int frame = 1; frame <= 3; ++frame) {
    world.Step();
    EXPECT_TRUE(NoneShown(*renderer)) << "frame " << frame;
  }
  world.Step();
  EXPECT_TRUE(AllShown(*renderer));
  EXPECT_EQ(renderer->transform().parent(), nullptr);
  EXPECT_EQ(renderer->vehicle.Get(), vehicle);
  EXPECT_LT(Lag(*renderer), 1e-4f);
  // Rear end and tail on the tail block, each centre on its block, the front on the head.
  std::vector<engine::Transform*> expected{vehicle->Blocks[2].Get(), vehicle->Blocks[2].Get(), vehicle->Blocks[1].Get(),
                                           vehicle->Blocks[0].Get(), vehicle->Blocks[0].Get()};
  ASSERT_EQ(renderer->closestBlocks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(renderer->closestBlocks[i].Get(), expected[i]) << i;
}

// Every point follows its block: a point closes t = min(1, 100 / fps) of its gap each frame,
// so it never falls further behind than the largest step a block makes in one frame, over t
// (a block may also move after the renderer's update, within the same frame).
TEST(VehicleRendererTest, EachPointFollowsItsBlockThroughATurnWithinTheSmoothing) {
  for (const double fps : {30.0, 60.0, 144.0}) {
    PuzzleWorld puzzle(R"({"id": "turn", "grid": ["....", "....", "...."], "queues": [[3], [], [], []]})", fps);
    puzzle.Move(0, -1, Direction::Up);
    BlockVehicle& vehicle = puzzle.Vehicle(0, 2);
    VehicleRenderer& renderer = RendererOf(vehicle);
    auto* deformer = renderer.GetComponentInChildren<engine::SplineMeshDeformer>();
    ASSERT_NE(deformer, nullptr);
    puzzle.Swipe(vehicle, Direction::Right);
    const float t = std::min(1.0f, static_cast<float>(100.0 / fps));
    const float allowed = 1.0f / t;  // of the largest step a block makes in one frame
    std::vector<engine::Vector3> before;
    for (const auto& block : vehicle.Blocks) before.push_back(block->position());
    float largestStep = 0.0f;
    bool bent = false;
    for (int frame = 0; frame < static_cast<int>(fps * 2); ++frame) {
      puzzle.world.Step();
      for (std::size_t i = 0; i < vehicle.Blocks.size(); ++i) {
        largestStep = std::max(largestStep, glm::distance(vehicle.Blocks[i]->position(), before[i]));
        before[i] = vehicle.Blocks[i]->position();
      }
      EXPECT_LE(Lag(renderer), allowed * largestStep + 1e-4f) << fps << " fps, frame " << frame;
      bent = bent || deformer->isBent();
    }
    EXPECT_TRUE(bent) << fps << " fps: the body never bent in the turn";
    EXPECT_TRUE(puzzle.Settle());
    puzzle.world.Step(10);
    EXPECT_FALSE(deformer->isBent()) << fps << " fps: the straight body should draw its shared meshes";
  }
}

TEST(VehicleRendererTest, AVehicleAtRestLeavesItsSplineAndBodyUntouched) {
  PuzzleWorld puzzle(R"({"id": "rest", "grid": ["..", ".."], "queues": [[2], [1]]})");
  puzzle.world.Step(10);
  for (auto* renderer : engine::FindObjectsOfType<VehicleRenderer>()) {
    const auto points = renderer->spline->GetPoints(engine::SplineSpace::World);
    auto* paint = renderer->renderers.back().Get();
    const auto mesh = paint->mesh();
    const auto pose = paint->transform().localToWorldMatrix();
    puzzle.world.Step(30);
    EXPECT_EQ(renderer->spline->GetPoints(engine::SplineSpace::World), points);
    EXPECT_EQ(paint->mesh(), mesh);
    EXPECT_EQ(paint->transform().localToWorldMatrix(), pose);
  }
}

// Every vehicle of a queue, the ones placed behind the front after they were made too, has its
// body's spline through its own blocks' centres.
TEST(VehicleRendererTest, EveryQueuedBodyStandsOnItsOwnBlocks) {
  PuzzleWorld puzzle(R"({"id": "queue", "grid": ["...", "...", "..."], "queues": [[3], [1, 2], [2, 1, 1]]})");
  puzzle.world.Step(60);
  int vehicles = 0;
  for (auto* renderer : engine::FindObjectsOfType<VehicleRenderer>()) {
    const BlockVehicle& vehicle = *renderer->vehicle.Get();
    const auto points = renderer->spline->GetPoints(engine::SplineSpace::World);
    ASSERT_EQ(points.size(), vehicle.Blocks.size() + 2);
    for (std::size_t i = 0; i < vehicle.Blocks.size(); ++i)
      EXPECT_LT(glm::distance(points[points.size() - 2 - i], vehicle.Blocks[i]->position()), 1e-4f) << "block " << i;
    ++vehicles;
  }
  EXPECT_EQ(vehicles, 6);
}

TEST(VehicleRendererTest, TheBodyGoesWithItsVehicle) {
  PuzzleWorld puzzle(R"({"id": "gone", "grid": ["..", ".."], "queues": [[2], []]})");
  BlockVehicle& vehicle = puzzle.Vehicle(0, -1);
  VehicleRenderer& renderer = RendererOf(vehicle);
  engine::Ref<engine::GameObject> body(&renderer.gameObject());
  engine::Destroy(&vehicle.gameObject());
  puzzle.world.Step(2);
  EXPECT_FALSE(body);
}

}  // namespace
