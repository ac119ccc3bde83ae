// The level camera's composer targets: placed at the corners of the board's renderer bounds
// plus the level asset's margins, named and parented as the scene expects, added to the rig's group, and
// framed by the rig; a new level adds a new set.
#include "game/board/LevelCam.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/rig/TargetGroup.hpp"
#include "engine/rig/VirtualCamera.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/flow/BaseLevel.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Cameras {
namespace {

// Comes before the test base, so the world is there before the fixture's pointers are filled and
// ends after them.
struct WorldBase {
  engine::testing::World world;
};

class LevelCamera : public WorldBase, public ::testing::Test {
 protected:
  void SetUp() override {
    // A board whose renderers span x -2..2 and z -3..3, with a piece 0.5 high.
    engine::GameObject* board = engine::GameObject::Create("GridManager");
    board->AddComponent<Grid::GridManager>();
    engine::GameObject* tile = engine::GameObject::Create("Tile", &board->transform());
    // The cube scaled to 4 x 0.5 x 6 reaches 2 and 3 to each side of the origin; raising it by
    // half its height puts its underside at y 0.
    tile->transform().SetLocalScale({4, 0.5f, 6});
    tile->transform().SetLocalPosition({0, 0.25f, 0});
    tile->AddComponent<engine::MeshRenderer>()->SetMesh(engine::MeshCache::Instance().Cube());

    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    engine::GameObject* rig = engine::GameObject::Create("LevelCamera");
    engine::GameObject* groupObject = engine::GameObject::Create("TargetGroup", &rig->transform());
    group = groupObject->AddComponent<engine::TargetGroup>();
    // The virtual camera is a child of the rig, next to the group. A later test expects the parent
    // of the targets at this same level.
    engine::GameObject* vcamObject = engine::GameObject::Create("VirtualCamera", &rig->transform());
    auto* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
    vcam->lookAt = groupObject->transform();
    vcam->outputCamera = camera;
    levelCam = vcamObject->AddComponent<LevelCam>();
    // Lets the components start before any test sends a level event.
    world.Step();
  }

  // With no level asset the event brings no margins, so a test that wants some sets them on the
  // camera beforehand.
  static void LevelLoaded() {
    EventExtensions::Send(Systems::Levels::Events::LevelLoadedEvent::Create(nullptr, nullptr));
  }
  // The order is bottom left, top right, top left, bottom right. It differs from the order of the
  // margins in the cases and in SetMargins.
  engine::Vector3 Target(int i) const { return levelCam->ComposerTargets()[static_cast<std::size_t>(i)]->position(); }

  engine::Camera* camera = nullptr;
  engine::TargetGroup* group = nullptr;
  LevelCam* levelCam = nullptr;
};

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(LevelCamera, TargetsSitOnTheBoardCornersShiftedByTheirMargins) {
  // In the second case only the bottom left margin is set, to -1, 0, -2: target 0 moves from -2,
  // 0, -3 to -3, 0, -5 and the other three stay on their corners.
  const struct {
    engine::Vector3 topRight, topLeft, bottomRight, bottomLeft;
    engine::Vector3 expected[4];
  } cases[] = {
      {{}, {}, {}, {}, {{-2, 0, -3}, {2, 0, 3}, {-2, 0, 3}, {2, 0, -3}}},
      {{}, {}, {}, {-1, 0, -2}, {{-3, 0, -5}, {2, 0, 3}, {-2, 0, 3}, {2, 0, -3}}},
      {{0, 5, 0}, {}, {}, {}, {{-2, 0, -3}, {2, 5, 3}, {-2, 0, 3}, {2, 0, -3}}},  // height is the margin's
      {{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {{-3, 0, -4}, {3, 0, 4}, {-3, 0, 4}, {3, 0, -4}}},
  };
  // All cases run on one camera. Each load makes a new set of targets, and Target reads the
  // newest, so nothing carries over from the case before.
  for (const auto& c : cases) {
    // The margins come with the level asset the event carries.
    Systems::Levels::Data::LevelData level;
    level.TopRightMargin = c.topRight;
    level.TopLeftMargin = c.topLeft;
    level.BottomRightMargin = c.bottomRight;
    level.BottomLeftMargin = c.bottomLeft;
    // No step follows, so the targets must be in place by the time Send returns. The level only
    // has to live until the end of this turn.
    EventExtensions::Send(Systems::Levels::Events::LevelLoadedEvent::Create(&level, nullptr));
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      ExpectNear(Target(i), c.expected[i]);
    }
  }
}

TEST_F(LevelCamera, EachLevelAddsFourNamedTargetsToTheGroupUnderTheCameraParent) {
  LevelLoaded();
  const engine::Transform* parent = levelCam->ComposerTargets()[0]->parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->name(), "ComposerTargetsParent");
  // A sibling of the virtual camera and not its child; as children, the targets would move along
  // with the camera that is trying to frame them.
  EXPECT_EQ(parent->parent(), levelCam->transform().parent());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(levelCam->ComposerTargets()[static_cast<std::size_t>(i)]->name(),
              "ComposerTarget" + std::to_string(i));
  }
  EXPECT_EQ(group->liveMemberCount(), 4);

  LevelLoaded();
  EXPECT_EQ(group->liveMemberCount(), 8) << "earlier targets stay: the scene decides their fate";
  // The second set also gets a parent object of its own.
  EXPECT_NE(levelCam->ComposerTargets()[0]->parent(), parent);
}

TEST_F(LevelCamera, TheRigKeepsEveryTargetInView) {
  // Widens the board unevenly, so the targets lie at x -2.5 and 2.5, with z 3.5 at the top and -5
  // at the bottom.
  levelCam->SetMargins({0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -2}, {-0.5f, 0, -2});
  LevelLoaded();
  // The rig needs a step to aim the camera at the new targets before their positions on screen
  // mean anything.
  world.Step();
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 v = camera->WorldToViewportPoint(Target(i));
    EXPECT_GT(v.x, 0.0f);
    EXPECT_LT(v.x, 1.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_LT(v.y, 1.0f);
    // A point behind the camera can also give x and y between 0 and 1, so the depth is checked as
    // well.
    EXPECT_GT(v.z, camera->nearClipPlane);
  }
}

}  // namespace
}  // namespace OrvelGames::Cameras
