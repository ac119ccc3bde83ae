// The rigged vehicle's own scene: it loads from the build list and its showcase keeps the
// bus driving round the board, bending in the turns and backing up once a lap.
#include "tests/support/World.hpp"

#include "content/registry.hpp"
#include "content/scenes/RiggedScene.hpp"
#include "content/scenes/RiggedShowcase.hpp"

#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/deform/BoneChain.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RiggedSceneTest, TheShowcaseDrivesTheBusRoundItsBoard) {
  engine::testing::World world;
  content::RegisterAll();
  engine::SceneManager::LoadScene(content::scenes::RIGGED_SCENE);
  world.Step(3);
  auto* showcase = engine::FindObjectOfType<content::RiggedShowcase>();
  ASSERT_NE(showcase, nullptr);
  ASSERT_NE(showcase->vehicle.Get(), nullptr);
  auto* body = showcase->vehicle->GetComponentInChildren<engine::BoneChain>();
  ASSERT_NE(body, nullptr);
  bool bent = false;
  bool backed = false;
  for (int frame = 0; frame < 60 * 20 && showcase->movesMade() < 6; ++frame) {
    world.Step();
    bent = bent || body->isBent();
    backed = backed || (showcase->vehicle->LastAction != nullptr &&
                        showcase->vehicle->LastAction->ActionType == OrvelGames::Vehicle::VehicleMovementType::Backward);
  }
  EXPECT_GE(showcase->movesMade(), 6u);
  EXPECT_TRUE(bent);
  EXPECT_TRUE(backed);
  EXPECT_EQ(showcase->vehicle->HeadCoordinates->Y, 2) << "the lap's backward slide ends on row 2";
}

}  // namespace
