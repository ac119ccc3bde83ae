// Rig framing: every member of the group lands inside the viewport margins, for boards of
// different shapes, both projections and both screen orientations.
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/rig/TargetGroup.hpp"
#include "engine/rig/VirtualCamera.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Being the first base of Rig, this builds the world before the test base and destroys it after.
struct WorldBase {
  World world;
};
class Rig : public WorldBase, public ::testing::Test {};

TEST_F(Rig, AllCornersOfTheBoardStayInsideTheMargins) {
  struct Case {
    float width, depth;
    int screenW, screenH;
    bool ortho;
  };
  // Square, deep and wide boards, so that in some cases the width limits the framing and in others
  // the depth.
  const Case cases[] = {{4, 4, 1080, 1920, false}, {10, 12, 1080, 1920, false}, {20, 6, 1080, 1920, false},
                        {6, 20, 1920, 1080, false}, {10, 12, 1080, 1920, true}, {20, 4, 1920, 1080, true}};
  for (const Case& c : cases) {
    Screen::SetSize(c.screenW, c.screenH);
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = c.ortho;
    auto* groupObject = GameObject::Create("group");
    auto* group = groupObject->AddComponent<TargetGroup>();
    std::vector<Vector3> corners{{0, 0, 0}, {c.width, 0, 0}, {0, 0, c.depth}, {c.width, 0, c.depth}};
    for (const Vector3& p : corners) {
      auto* target = GameObject::Create("target", &groupObject->transform());
      target->transform().SetPosition(p);
      // Weight 1 and radius 0: each corner counts equally and as a mere point, so the margins can
      // be checked against the corners themselves.
      group->AddMember(target->transform(), 1.0f, 0.0f);
    }
    auto* rig = GameObject::Create("rig")->AddComponent<VirtualCamera>();
    rig->lookAt = groupObject->transform();
    rig->outputCamera = camera;
    // The rig moves the output camera during the step, so the viewport points are only meaningful
    // after it.
    world.Step();
    float widest = 0.0f;
    for (const Vector3& p : corners) {
      const Vector3 v = camera->WorldToViewportPoint(p);
      EXPECT_GE(v.x, rig->screenMargin - 1e-3f) << c.width << "x" << c.depth;
      EXPECT_LE(v.x, 1.0f - rig->screenMargin + 1e-3f);
      EXPECT_GE(v.y, rig->screenMargin - 1e-3f);
      EXPECT_LE(v.y, 1.0f - rig->screenMargin + 1e-3f);
      // z is the distance from the camera; a corner behind it could otherwise still project to a
      // place inside the margins.
      EXPECT_GT(v.z, camera->nearClipPlane);
      widest = std::max({widest, std::abs(v.x - 0.5f), std::abs(v.y - 0.5f)});
    }
    // Guards against a camera so far away that the margins hold trivially. A distance of 0.25 is
    // halfway from the centre of the view to its edge.
    EXPECT_GT(widest, 0.25f) << "the board should fill a good part of the view";
    // Removed at once, so that the next case has only its own camera, group and rig. The targets
    // are children of the group and go with it.
    DestroyImmediate(cameraObject);
    DestroyImmediate(groupObject);
    DestroyImmediate(&rig->gameObject());
  }
}

}  // namespace
}  // namespace engine::testing
