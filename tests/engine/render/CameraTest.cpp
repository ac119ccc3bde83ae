// Camera projection: screen <-> world round trips and rays, perspective and orthographic.
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// A base class, listed before ::testing::Test, so the world is constructed first and destroyed
// last, around the whole fixture.
struct WorldBase {
  World world;
};
class Cameras : public WorldBase, public ::testing::Test {
 protected:
  Camera* MakeCamera(bool orthographic) {
    auto* go = GameObject::Create("camera");
    // The tag is what lets Camera::main() find this camera in the last test.
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 10, -6});
    go->transform().SetRotation(Euler(60, 0, 0));
    auto* c = go->AddComponent<Camera>();
    c->orthographic = orthographic;
    return c;
  }
};

TEST_F(Cameras, ScreenWorldRoundTripsForBothProjections) {
  for (bool ortho : {false, true}) {
    Camera* camera = MakeCamera(ortho);
    const Vector3 points[] = {{0, 0, 0}, {2, 0, 3}, {-3, 1, 5}};
    for (const Vector3& p : points) {
      const Vector3 s = camera->WorldToScreenPoint(p);
      // `s` carries the depth in z as well as the pixel, and without that depth the way back would
      // not be a single point.
      const Vector3 back = camera->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << (ortho ? "ortho" : "persp");
      const Ray ray = camera->ScreenPointToRay({s.x, s.y});
      const Vector3 toPoint = p - ray.origin;
      // The cross product of two unit vectors has the sine of their angle as its length, so about
      // 0 means that the ray runs through the point. Measuring from ray.origin suits the
      // orthographic case, where rays start at different places.
      EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toPoint), ray.direction)), 0.0f, 1e-3f);
    }
    // Removed at once, so the next round does not have two cameras tagged as main.
    DestroyImmediate(&camera->gameObject());
  }
}

TEST_F(Cameras, RightIsRightAndTheCentreProjectsToTheScreenCentre) {
  Camera* camera = MakeCamera(false);
  const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 10.0f;
  const Vector3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, Screen::width() / 2.0f, 0.5f);
  EXPECT_NEAR(centre.y, Screen::height() / 2.0f, 0.5f);
  // The z of a screen point is the distance along the view, here the 10 units stepped forward.
  EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
  EXPECT_GT(camera->WorldToScreenPoint(ahead + Vector3(1, 0, 0)).x, centre.x);
  EXPECT_EQ(Camera::main(), camera);
}

}  // namespace
}  // namespace engine::testing
