// Pose snapshots of a transform (world, local, lossy scale, directions) and dotted type names.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/TypeName.hpp"
#include "tests/support/World.hpp"

namespace Outer::Inner {
// An empty type nested two namespaces deep and outside the test's own namespace, so its full name
// needs two separators.
struct Named {};
}  // namespace Outer::Inner

namespace OrvelGames::Utility::Extentions {
namespace {

// EXPECT rather than ASSERT, so one wrong component still lets the others be reported. The
// tolerance absorbs float rounding from the rotations.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformSnapshots, WorldLocalAndLossyVariantsReadTheRightPose) {
  engine::testing::World world;
  engine::GameObject* parent = engine::GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  // The quarter turn carries the child's local z offset onto the world x axis, and the parent's
  // scale doubles it to 2 units, so world and local poses cannot be confused.
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  engine::GameObject* child = engine::GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  child->transform().SetLocalScale({3, 1, 1});
  const engine::Transform& t = child->transform();

  const auto world_ = ExtentionHelpers::GetTransformData(t);
  ExpectNear(world_.Position(), t.position());
  // The world snapshot pairs the world position with the child's own scale. The parent's factor of
  // 2 would give (6, 2, 2), which is what the lossy variants report.
  ExpectNear(world_.Scale(), {3, 1, 1});
  const auto local = ExtentionHelpers::GetLocalTransformData(t);
  ExpectNear(local.Position(), {0, 0, 1});
  const auto lossy = ExtentionHelpers::GetTransformDataWithLossyScale(t);
  ExpectNear(lossy.Scale(), t.lossyScale());

  const auto withDirection = ExtentionHelpers::GetLocalTransformDataWithDirection(t);
  ExpectNear(withDirection.TransformData().Position(), {0, 0, 1});
  // This ray mixes spaces: its origin is the local position, while its direction is the world
  // forward.
  ExpectNear(withDirection.Ray().origin, {0, 0, 1});
  ExpectNear(withDirection.Ray().direction, t.forward());  // directions are world ones
  const auto withDirections = ExtentionHelpers::GetTransformDataWithDirectionsAndLossyScale(t);
  ExpectNear(withDirections.Up(), t.up());
  ExpectNear(withDirections.Right(), t.right());
  ExpectNear(withDirections.TransformData().Scale(), t.lossyScale());
}

TEST(TransformSnapshots, RayDirectionIsNormalised) {
  const HelperClasses::TransformDataWithDirection record({1, 2, 3}, {}, {1, 1, 1}, {0, 0, 5});
  ExpectNear(record.Ray().direction, {0, 0, 1});
  ExpectNear(record.Ray().origin, {1, 2, 3});
  // The direction has length 5, so normalising gives (0.6, 0, 0.8).
  const engine::Ray ray{{4, 5, 6}, {3, 0, 4}};
  // Both constructors that accept a ray must take the origin from it, so the position in the
  // transform data does not show up in Ray().
  for (const auto& made : {HelperClasses::TransformDataWithDirection(HelperClasses::TransformData(), ray),
                           HelperClasses::TransformDataWithDirection({}, {}, {1, 1, 1}, ray)}) {
    ExpectNear(made.Ray().direction, {0.6f, 0, 0.8f});
    ExpectNear(made.Ray().origin, {4, 5, 6});
  }
}

TEST(TypeNames, DottedFullNameAndBareName) {
  EXPECT_EQ(Utilities::FullTypeName<Outer::Inner::Named>(), "Outer.Inner.Named");
  // GetLastType works on the dotted form, so it is fed the result of FullTypeName and keeps the
  // part after the last dot.
  EXPECT_EQ(ExtentionHelpers::GetLastType(Utilities::FullTypeName<Outer::Inner::Named>()), "Named");
}

}  // namespace
}  // namespace OrvelGames::Utility::Extentions
