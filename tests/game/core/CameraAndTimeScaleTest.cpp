// Camera look-ups by tag, the world-to-user-interface conversion, and the timed time scale.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/TimeScaleSystem.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems {
namespace {

// The world sits in a base listed before ::testing::Test, so C++ builds it before the gtest part
// of the fixture and destroys it after. Systems and cameras made in a test body therefore always
// have a live world around them.
struct WorldBase {
  engine::testing::World world;
};

class SmallSystems : public WorldBase, public ::testing::Test {
 protected:
  // The tag doubles as the object's name. It is set before the camera component is added, so the
  // camera is never present on an untagged object.
  static engine::Camera* MakeCamera(const char* tag, engine::Vector3 position) {
    engine::GameObject* object = engine::GameObject::Create(tag);
    object->SetTag(tag);
    object->transform().SetPosition(position);
    return object->AddComponent<engine::Camera>();
  }
};

TEST_F(SmallSystems, CameraLookupIsRetriedWhileMissingAndAfterTheCameraIsGone) {
  auto* cameras = Orvel::GetSystem<Cameras::CameraSystem>();
  // This first look-up finds nothing, and that null must not be remembered: the same call has to
  // find the camera made on the next line.
  EXPECT_EQ(cameras->MainCamera(), nullptr);
  engine::Camera* main = MakeCamera("MAINCamera", {0, 0, 0});
  EXPECT_EQ(cameras->MainCamera(), main);
  EXPECT_EQ(cameras->UICamera(), nullptr);
  engine::DestroyImmediate(&main->gameObject());
  // The system found this camera before, so a kept pointer would now dangle; the look-up has to
  // notice the destruction and answer null.
  EXPECT_EQ(cameras->MainCamera(), nullptr);
  engine::Camera* replacement = MakeCamera("MAINCamera", {1, 0, 0});
  EXPECT_EQ(cameras->MainCamera(), replacement);
}

TEST_F(SmallSystems, WorldPointLandsOnTheSameScreenPointOfTheUICamera) {
  auto* cameras = Orvel::GetSystem<Cameras::CameraSystem>();
  const engine::Vector3 point{1.5f, -2.0f, 10.0f};
  EXPECT_EQ(cameras->FromMainWorldPointToUIWorldPoint(point), point) << "no cameras yet";
  engine::Camera* main = MakeCamera("MAINCamera", {0, 0, 0});
  // The UI camera stands 100 units away along x, so returning the input unchanged (x = 1.5) cannot
  // pass the check for x above 90.
  engine::Camera* ui = MakeCamera("UICamera", {100, 0, 0});
  ui->orthographic = true;
  const engine::Vector3 converted = cameras->FromMainWorldPointToUIWorldPoint(point);
  // Both points go through their own camera to the screen, where they must agree to within 0.01 on
  // x and y. Depth is left unchecked.
  const engine::Vector3 seen = main->WorldToScreenPoint(point);
  const engine::Vector3 shown = ui->WorldToScreenPoint(converted);
  EXPECT_NEAR(shown.x, seen.x, 1e-2f);
  EXPECT_NEAR(shown.y, seen.y, 1e-2f);
  EXPECT_GT(converted.x, 90.0f) << "in the user interface's world";
}

TEST_F(SmallSystems, ShakeMovesTheMainCameraAndPutsItsPoseBack) {
  auto* cameras = Orvel::GetSystem<Cameras::CameraSystem>();
  cameras->Shake(nullptr, 0.5f, 1.0f, 10, 90, true);  // no camera: nothing happens
  engine::Camera* main = MakeCamera("MAINCamera", {1, 2, 3});
  cameras->Shake(nullptr, 0.5f, 1.0f, 10, 90, true);
  world.StepSeconds(0.25);
  EXPECT_GT(glm::distance(main->transform().position(), engine::Vector3(1, 2, 3)), 1e-3f);
  // That makes 0.75 s since the shake began. The comparison is exact, so the old position must be
  // restored as it was, not merely approached.
  world.StepSeconds(0.5);
  EXPECT_EQ(main->transform().position(), engine::Vector3(1, 2, 3));
}

TEST_F(SmallSystems, SecondSetSlowerReplacesThePendingRestore) {
  auto* timeScale = Orvel::GetSystem<TimeScale::TimeScaleSystem>();
  timeScale->SetSlower(0.5f, 1.0f);
  // The first restore is due at 1.0 s. The second call, at 0.5 s, moves it to 1.5 s, so the checks
  // at 1.2 s and 1.6 s fall on either side of the new time.
  world.StepSeconds(0.5);
  timeScale->SetSlower(0.25f, 1.0f);
  world.StepSeconds(0.7);  // past the first restore
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  world.StepSeconds(0.4);  // past the second
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  timeScale->SetTimeScale(0.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace OrvelGames::Systems
