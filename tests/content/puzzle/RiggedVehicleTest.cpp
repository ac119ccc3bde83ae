// The rigged bus on a real board: the trailing root and bending points settling at the end
// of a forward move, the rear end's spring-back, a turn that rewinds, the squashing backward
// slide, contacts with other vehicles that change nothing, and the skinned body whose rigid
// parts ride its bones through a turn.
#include "tests/content/puzzle/PuzzleWorld.hpp"

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"

#include "game/vehicles/RiggedVehicle.hpp"
#include "game/vehicles/RiggedVehicleActions.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Time.hpp"
#include "engine/deform/BoneChain.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Vehicle::RiggedVehicle;
using OrvelGames::Vehicle::RiggedVehicleActions;
using puzzle_test::PuzzleWorld;

// Places a single rigged bus on an empty board and drives it by handing it actions directly, with
// no finger input or queue involved. The fixture starts the level, puts the bus in column 1, row
// 2, heading up, and steps briefly before a test reads its state. Tests that move the bus add one
// action, step the world to sample the motion, then wait until it is idle and compare its final
// pose with the grid or its starting point.
constexpr const char* kBoard = R"({"id": "rig", "grid": [".....", ".....", ".....", ".....", ".....", "....."],
                                   "queues": [[], [], [], [], []]})";

struct RiggedWorld {
  PuzzleWorld puzzle{kBoard};
  RiggedVehicle* bus = nullptr;

  RiggedWorld() {
    // The level has already started here, since the puzzle member is built before this body runs;
    // the template must be registered by then, as the lookup result is used directly.
    engine::GameObject* root =
        engine::Instantiate(*engine::PrefabRegistry::Find(content::templates::RIGGED_VEHICLE),
                            puzzle.grid().GetBlockPosition(1, 2), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    bus = root->GetComponent<RiggedVehicle>();
    // No queue placed this bus, so its cell is set by hand and must agree with the world position
    // given above.
    bus->HeadCoordinates->X = 1;
    bus->HeadCoordinates->Y = 2;
    puzzle.world.Step(2);
  }
  bool Idle(int maxFrames = 600) {
    return puzzle.world.StepUntil([this] { return !bus->isExecuting(); }, maxFrames);
  }
};

TEST(RiggedVehicleTest, AForwardMoveTrailsItsAimThenSettlesWithTheTipAtTheCurvesEnd) {
  RiggedWorld w;
  RiggedVehicle& bus = *w.bus;
  const float rest = bus.endPointInitialDistance;
  EXPECT_NEAR(rest, 2.45f, 1e-4f);
  EXPECT_NEAR(bus.headTipDistance, 0.45f, 1e-4f);
  auto action = RiggedVehicleActions::Forward(bus, Direction::Up);
  ASSERT_NE(action, nullptr);
  // Read before the action is handed over, while the curve is certain to exist.
  const engine::Vector3 curveEnd = action->Spline->EvaluatePosition(1.0);
  bus.AddAction(action);
  // The rear end starts 0.5 closer to the head and springs back within 0.25 s.
  w.puzzle.world.Step();
  // Starting 0.5 closer puts the distance near 1.95. The limit of 2.05 leaves room for the part
  // already recovered in this first frame.
  EXPECT_LT(bus.bendingPointDistances[0], rest - 0.4f);
  float trail = 0.0f;
  // Together with the step above this makes 15 frames, the 0.25 s that the spring-back may take at
  // 60 fps.
  for (int frame = 0; frame < 14; ++frame) {
    w.puzzle.world.Step();
    trail = std::max(trail, glm::distance(bus.transform().position(), bus.aimPosition));
  }
  EXPECT_NEAR(bus.bendingPointDistances[0], rest, 1e-4f);
  EXPECT_GT(trail, 0.05f) << "the root trails its aim";
  EXPECT_TRUE(bus.isFollowing());
  ASSERT_TRUE(w.Idle());
  EXPECT_EQ(bus.HeadDirection, Direction::Up);
  EXPECT_EQ(bus.HeadCoordinates->Y, 5);
  // The tip, not the root, reaches the curve's end. The root stops on the centre of the cell in
  // row 5, so the curve runs 0.45 past that centre, the tip's distance from the root.
  EXPECT_NEAR(glm::distance(bus.TipPoint(), curveEnd), 0.0f, 2e-3f);
  EXPECT_NEAR(glm::distance(bus.transform().position(), w.puzzle.grid().GetBlockPosition(1, 5)), 0.0f, 2e-3f);
  EXPECT_FALSE(bus.isFollowing());
  EXPECT_TRUE(bus.IsAtRest());
  EXPECT_TRUE(bus.collisionCollider->enabled());
  // At rest the spline hangs under the bus again and so moves with it.
  EXPECT_EQ(bus.bendingSpline->transform().parent(), &bus.transform());
}

TEST(RiggedVehicleTest, ATurnThatLeavesTheBodyBentRewindsAndKeepsTheHeading) {
  RiggedWorld w;
  RiggedVehicle& bus = *w.bus;
  const engine::Vector3 start = bus.transform().position();
  // From row 2 of column 1, one cell to the left: too short for the three-cell body.
  bus.AddAction(RiggedVehicleActions::Forward(bus, Direction::Left));
  ASSERT_TRUE(w.Idle());
  EXPECT_EQ(bus.HeadDirection, Direction::Up);
  // The bus is back where it began, not in the cell to its left, so the move was undone instead of
  // cut short.
  EXPECT_LT(glm::distance(bus.transform().position(), start), 2e-3f);
  EXPECT_TRUE(bus.IsAtRest());
}

TEST(RiggedVehicleTest, ABackwardSlideSquashesAlongZAndKeepsTheHeading) {
  RiggedWorld w;
  RiggedVehicle& bus = *w.bus;
  // A backward action takes a world position, not a direction. Row 4 lies ahead of the bus in row
  // 2, yet it slides there without turning.
  const engine::Vector3 destination = w.puzzle.grid().GetBlockPosition(1, 4);
  bus.AddAction(RiggedVehicleActions::Backward(bus, destination));
  float least = 1.0f;
  double back = -1.0;
  const double began = engine::Time::time();
  for (int frame = 0; frame < 30; ++frame) {
    w.puzzle.world.Step();
    least = std::min(least, bus.transform().localScale().z);
    // Recovery counts only after the scale has dropped below 0.95; otherwise the full scale before
    // the squash would be taken for it. Once set, the time is not overwritten.
    if (back < 0.0 && least < 0.95f && bus.transform().localScale().z >= 1.0f - 1e-4f) back = engine::Time::time() - began;
  }
  EXPECT_NEAR(least, 0.9f, 0.01f);
  EXPECT_GT(back, 0.0);
  // The scale is sampled once a frame, so recovery at 0.2 s may be seen up to one frame late.
  EXPECT_LE(back, 0.2 + 1.0 / 60.0);
  ASSERT_TRUE(w.Idle());
  EXPECT_EQ(bus.HeadDirection, Direction::Up);
  EXPECT_NEAR(glm::distance(bus.transform().position(), destination), 0.0f, 1e-3f);
  EXPECT_EQ(bus.aimPosition, destination);
  // The rear end slid with the bus, and the aims are where the points are.
  EXPECT_NEAR(glm::distance(bus.EndPoint(), destination - engine::Vector3(0.0f, 0.0f, 2.45f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(bus.bendingAimPositions.front(), bus.EndPoint()), 0.0f, 1e-3f);
}

TEST(RiggedVehicleTest, ContactsWithOtherVehiclesChangeNothing) {
  RiggedWorld w;
  RiggedVehicle& bus = *w.bus;
  const engine::Vector3 at = bus.transform().position();
  // The bus stands in for the other vehicle, as it is the only one on the board. The half second
  // of steps that follows gives a delayed reaction time to show.
  bus.OnCollidedWithAnotherVehicle(&bus);
  w.puzzle.world.Step(30);
  EXPECT_FALSE(bus.isExecuting());
  EXPECT_EQ(bus.transform().position(), at);
}

TEST(RiggedVehicleTest, MidTurnTheRigidPartsRideTheirBonesOnTheBendingSpline) {
  RiggedWorld w;
  RiggedVehicle& bus = *w.bus;
  auto* chain = bus.GetComponentInChildren<engine::BoneChain>();
  ASSERT_NE(chain, nullptr);
  bus.AddAction(RiggedVehicleActions::Forward(bus, Direction::Right));
  int checked = 0;
  for (int frame = 0; frame < 120 && bus.isExecuting(); ++frame) {
    w.puzzle.world.Step();
    // Frames in which the body is straight prove nothing about the turn and are not counted.
    if (!chain->isBent()) continue;
    const engine::Spline& spline = *bus.bendingSpline;
    for (engine::MeshRenderer* part : chain->GetComponentsInChildren<engine::MeshRenderer>()) {
      const std::string& name = part->gameObject().name();
      // These two parts are not required to have a bone as their parent, so the checks on rigid
      // parts leave them out.
      if (name == "Paint" || name == "Glass") continue;
      const engine::Transform* bone = part->transform().parent();
      ASSERT_NE(bone, nullptr);
      EXPECT_TRUE(std::any_of(chain->bones.begin(), chain->bones.end(),
                              [&](const engine::Ref<engine::Transform>& b) { return b.Get() == bone; }))
          << name << " rides a bone";
      const engine::Vector3 at = part->transform().position();
      // Projects the part onto the nearest place on the spline, then samples position and rotation
      // there, so no part needs a known distance along the body.
      const engine::SplineSample on = spline.Evaluate(spline.Project(at));
      EXPECT_LT(glm::distance(at, on.position), 0.03f) << name << " stays on the bending spline";
      // A dot product above 0.99 allows about 8 degrees between the part's forward axis and the
      // spline's.
      EXPECT_GT(glm::dot(part->transform().forward(), on.rotation * engine::Vector3(0.0f, 0.0f, 1.0f)), 0.99f)
          << name << " turns with it";
      ++checked;
    }
  }
  // Without this the test would pass even if the body never bent and no part was compared.
  EXPECT_GT(checked, 0) << "the body bent in the turn";
  ASSERT_TRUE(w.Idle());
}

}  // namespace
