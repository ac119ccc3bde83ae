// Transform hierarchy: world and local poses, reparenting, sibling order.
#include "engine/core/GameObject.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Small hierarchies are built in a fresh World, and their poses, stamps and order are checked
// after each change. Positions and directions go through ExpectNear, which allows 1e-4 on each
// axis because composed poses carry rounding errors. The Euler composition is instead compared
// exactly, component by component.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct WorldBase {
  World world;
};
// WorldBase comes first among the bases, so the World is there before a test creates objects and
// goes last.
class Transforms : public WorldBase, public ::testing::Test {};

TEST_F(Transforms, ChildFollowsParentPoseAndRoundTripsPoints) {
  auto* parent = GameObject::Create("parent");
  parent->transform().SetPosition({1, 2, 3});
  parent->transform().SetRotation(Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  auto* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // +z of a parent turned 90 degrees about y points along +x; scaled by 2.
  ExpectNear(child->transform().position(), {3, 2, 3});
  // A direction takes the parent's rotation but not its scale, so its length stays 1.
  ExpectNear(child->transform().forward(), {1, 0, 0});
  // The point is scaled to (8, 10, 12), turned to (12, 10, -8) and moved to (13, 12, -5); the
  // inverse has to undo these steps in reverse order.
  ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({4, 5, 6})), {4, 5, 6});
  parent->transform().SetPosition({0, 0, 0});
  // The local offset is untouched by the parent's move: one unit along z, doubled and turned to
  // +x.
  ExpectNear(child->transform().position(), {2, 0, 0});
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalPose) {
  auto* a = GameObject::Create("a");
  a->transform().SetPosition({5, 0, 0});
  auto* b = GameObject::Create("b");
  b->transform().SetPosition({1, 1, 1});
  // Keeping the world pose means the local one is recomputed: 1 - 5 = -4 on x.
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 1, 1});
  ExpectNear(b->transform().localPosition(), {-4, 1, 1});
  auto* c = GameObject::Create("c");
  c->transform().SetPosition({1, 1, 1});
  // With false the local position (1, 1, 1) is kept instead, so the object jumps to 5 + 1 = 6 on
  // x.
  c->transform().SetParent(&a->transform(), false);
  ExpectNear(c->transform().position(), {6, 1, 1});
  c->transform().SetParent(nullptr, true);
  ExpectNear(c->transform().position(), {6, 1, 1});
}

TEST_F(Transforms, ChangeStampMovesForTheSubtreeOfAMovedNode) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", &a->transform());
  auto* other = GameObject::Create("other");
  (void)b->transform().position();
  const auto before = b->transform().changeStamp();
  const auto otherBefore = other->transform().changeStamp();
  a->transform().SetPosition({1, 0, 0});
  // Only the parent was moved, yet the child's stamp differs, because its world pose depends on
  // the parent. A node outside the subtree keeps its stamp.
  EXPECT_NE(b->transform().changeStamp(), before);
  EXPECT_EQ(other->transform().changeStamp(), otherBefore);
  ExpectNear(b->transform().position(), {1, 0, 0});
}

TEST_F(Transforms, SiblingOrderAndFind) {
  auto* root = GameObject::Create("root");
  auto* x = GameObject::Create("x", &root->transform());
  auto* y = GameObject::Create("y", &root->transform());
  GameObject::Create("z", &y->transform());
  EXPECT_EQ(y->transform().GetSiblingIndex(), 1);
  // y moves from index 1 to 0 and pushes x to 1.
  y->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &y->transform());
  EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
  // The path is followed child by child from root, so "x/z" gives null: z hangs under y.
  EXPECT_EQ(root->transform().Find("y/z")->name(), "z");
  EXPECT_EQ(root->transform().Find("x/z"), nullptr);
  // A cycle is refused.
  root->transform().SetParent(&y->transform());
  EXPECT_EQ(root->transform().parent(), nullptr);
}

// Euler composes the axis turns z first, then x, then y, to the bit, past a full turn too.
TEST_F(Transforms, EulerIsTheAxisTurnsZThenXThenY) {
  const Vector3 cases[] = {{0, 0, 90}, {30, 45, 10}, {-170, 280, 725}, {90, 0, 0}, {12.5f, -300, 181}};
  for (const Vector3& e : cases) {
    // In a quaternion product the rightmost factor acts first, so z stands last.
    const Quaternion expected = glm::angleAxis(glm::radians(e.y), Vectors::up) *
                                glm::angleAxis(glm::radians(e.x), Vectors::right) *
                                glm::angleAxis(glm::radians(e.z), Vectors::forward);
    const Quaternion q = Euler(e);
    // The sign counts too, although q and -q are the same rotation. Wrapping 280 to -80 degrees
    // beforehand would change the half angle from 140 to -40 and flip all four components.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i], expected[i]) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {10, 0, 350}};
  for (const Vector3& e : cases) {
    const Quaternion q = Euler(e);
    // Compares rotations rather than angles, since different triples can mean the same turn, such
    // as 270 and -90 about y.
    EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 1e-2f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace
}  // namespace engine::testing
