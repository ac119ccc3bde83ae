// Ray casts and sphere overlaps: layer masks, distance limits, touching edges, and when
// queries see moved objects.
#include "engine/core/Objects.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/ContactProbe.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// The names keep the order of the list, so comparing the result with an expected vector checks the
// order of the colliders as well as which ones were found.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (const Collider* c : colliders) names.push_back(c->gameObject().name());
  return names;
}

class QueryTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheMaskWithinTheDistance) {
  // Along +z: a box face at 4.5 (layer 0), a box face at 9.5 (layer 3), a trigger sphere at 14.5 (layer 5).
  MakeCollider("near", {.position = {0.0f, 0.0f, 5.0f}, .trigger = false, .layer = 0});
  MakeCollider("far", {.position = {0.0f, 0.0f, 10.0f}, .trigger = false, .layer = 3});
  MakeCollider("trigger", {.position = {0.0f, 0.0f, 15.0f}, .sphere = true, .trigger = true, .layer = 5});
  // Queries answer from the poses of the last physics pass, so the new colliders get one step
  // before the first ray is cast.
  world.Step();

  struct Case {
    const char* name;
    Ray ray;
    float maxDistance;
    int mask;
    QueryTriggers triggers;
    const char* expected;  // null: no hit
    float distance;
  };
  // With length 2, a distance counted in multiples of the direction would give 2.25 for the near
  // box. The cases expect 4.5, so hit distances and the maximum distance must be in world units.
  const Ray forward{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};  // not unit length on purpose
  // The limits 9.49 and 9.51 bracket the far box's face at 10 - 0.5 = 9.5. The side ray starts at
  // x = -5 and meets the same box at x = -0.5, hence 4.5 again. A zero direction must count as a
  // miss.
  const Case cases[] = {
      {"all layers", forward, 100.0f, Physics::AllLayers, QueryTriggers::Collide, "near", 4.5f},
      {"layer 3 only", forward, 100.0f, 1 << 3, QueryTriggers::Collide, "far", 9.5f},
      {"layer 3, just short", forward, 9.49f, 1 << 3, QueryTriggers::Collide, nullptr, 0.0f},
      {"layer 3, just long enough", forward, 9.51f, 1 << 3, QueryTriggers::Collide, "far", 9.5f},
      {"layers 3 and 5: nearest", forward, 100.0f, (1 << 3) | (1 << 5), QueryTriggers::Collide, "far", 9.5f},
      {"trigger hit by default", forward, 100.0f, 1 << 5, QueryTriggers::Collide, "trigger", 14.5f},
      {"trigger ignored when asked", forward, 100.0f, 1 << 5, QueryTriggers::Ignore, nullptr, 0.0f},
      {"empty mask", forward, 100.0f, 0, QueryTriggers::Collide, nullptr, 0.0f},
      {"pointing away", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, 100.0f, Physics::AllLayers, QueryTriggers::Collide, nullptr, 0.0f},
      {"zero direction", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, 100.0f, Physics::AllLayers, QueryTriggers::Collide, nullptr, 0.0f},
      {"from the side", {{-5.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 0.0f}}, 100.0f, Physics::AllLayers, QueryTriggers::Collide, "far", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new hit for each case, so that a collider left over from the case before cannot affect the
    // null check after a miss.
    RaycastHit hit;
    const bool found = Physics::Raycast(c.ray, c.maxDistance, c.mask, hit, c.triggers);
    // Misses leave the loop body here, before hit.collider is dereferenced and before the zero
    // direction reaches glm::normalize, which cannot give a usable result for it.
    if (c.expected == nullptr) {
      EXPECT_FALSE(found);
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    const Vector3 direction = glm::normalize(c.ray.direction);
    // The distance applies to the unit direction: "all layers" expects (0, 0, 4.5), where the
    // unnormalized direction would give (0, 0, 9).
    const Vector3 expectedPoint = c.ray.origin + direction * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, -direction), 1.0f, 1e-3f) << "normal faces the ray";
  }
}

TEST_F(QueryTest, OverlapSphereCountsTouchingButNotApart) {
  MakeCollider("cell", {.trigger = true, .layer = 0});  // unit box at the origin, top at y = 0.5
  MakeCollider("ball", {.position = {3.0f, 0.0f, 0.0f}, .sphere = true, .trigger = false, .layer = 2});
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({0.0f, 0.0f, 5.0f});
  // The scale of 2 turns the unit box into one with half side 1. The cases at z = 5 also rely on
  // the child's position being a world position; taken as local to this parent it would end up at
  // z = 5 + 2 * 5 = 15.
  parent->transform().SetLocalScale(Vector3(2.0f));
  MakeCollider("scaled", {.position = {0.0f, 0.0f, 5.0f}, .layer = 4, .parent = &parent->transform()});  // top at y = 1
  world.Step();

  struct Case {
    const char* name;
    Vector3 center;
    float radius;
    int mask;
    std::vector<std::string> expected;
  };
  // Touching counts as overlap: a ball of radius 0.5 at y = 1 reaches exactly down to the top face
  // at 0.5, while at 1.001 it stops at 0.501 and misses. The sphere cases do the same with centres
  // 0.5 + 0.5 = 1 apart. The mask ~1 clears only bit 0, the cell's layer.
  const Case cases[] = {
      {"resting on the top face", {0.0f, 1.0f, 0.0f}, 0.5f, Physics::AllLayers, {"cell"}},
      {"just above the top face", {0.0f, 1.001f, 0.0f}, 0.5f, Physics::AllLayers, {}},
      {"sunk into the top face", {0.0f, 0.999f, 0.0f}, 0.5f, Physics::AllLayers, {"cell"}},
      {"near an edge, inside", {0.85f, 0.85f, 0.0f}, 0.5f, Physics::AllLayers, {"cell"}},   // 0.495 from the edge
      {"near an edge, outside", {0.86f, 0.86f, 0.0f}, 0.5f, Physics::AllLayers, {}},        // 0.509 from the edge
      {"touching a sphere", {4.0f, 0.0f, 0.0f}, 0.5f, Physics::AllLayers, {"ball"}},
      {"just apart from a sphere", {4.001f, 0.0f, 0.0f}, 0.5f, Physics::AllLayers, {}},
      {"layer masked out", {0.0f, 1.0f, 0.0f}, 0.5f, ~1, {}},
      {"scaled box, touching", {0.0f, 1.5f, 5.0f}, 0.5f, Physics::AllLayers, {"scaled"}},
      {"scaled box, just apart", {0.0f, 1.502f, 5.0f}, 0.5f, Physics::AllLayers, {}},
      {"everything, in id order", {1.0f, 0.0f, 2.0f}, 10.0f, Physics::AllLayers, {"cell", "ball", "scaled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius, c.mask)), c.expected);
  }
}

TEST_F(QueryTest, QueriesSeeMovesAfterSyncTransformsOrTheNextPassAndSkipDisabledColliders) {
  GameObject* box = MakeCollider("box", {.trigger = false});
  world.Step();
  const Ray down{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  RaycastHit hit;
  // Shows that the ray does hit the box at the origin, so the misses further down can only come
  // from the move or from disabling.
  ASSERT_TRUE(Physics::Raycast(down, 20.0f, Physics::AllLayers, hit));

  box->transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(Names(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f)), std::vector<std::string>{"box"}) << "last pass's pose";
  // Publishes the new pose to queries without a physics pass. The move back below takes the other
  // way, a full step.
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f).empty());
  EXPECT_FALSE(Physics::Raycast(down, 20.0f, Physics::AllLayers, hit));

  box->transform().SetPosition({0.0f, 0.0f, 0.0f});
  world.Step();
  EXPECT_TRUE(Physics::Raycast(down, 20.0f, Physics::AllLayers, hit));
  // Unlike a move, disabling needs neither a sync nor a step: the very next query must already
  // leave the collider out.
  box->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(down, 20.0f, Physics::AllLayers, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, 1.0f).empty());
}

TEST_F(QueryTest, AColliderThatReportsNoContactsAnswersQueriesButMeetsNothing) {
  GameObject* target = MakeCollider("target", {.trigger = false, .layer = 4});
  target->GetComponent<Collider>()->SetReportsContacts(false);
  GameObject* mover = MakeCollider("mover", {.position = {3.0f, 0.0f, 0.0f}, .rigidbody = true});
  world.Step();
  // This fixture does not clear the shared contact log in a SetUp, so entries from before the
  // sweep are dropped here.
  Contacts().clear();
  // The boxes overlap while |x| < 1, so steps of 0.25 give seven overlapping poses, from 0.75 to
  // -0.75. A reported contact could not slip between two steps.
  for (float x = 3.0f; x >= -3.0f; x -= 0.25f) {
    mover->transform().SetPosition({x, 0.0f, 0.0f});
    world.Step();
  }
  EXPECT_TRUE(Contacts().empty());

  // Back to the start, clear of the target and at the x from which the accelerating drive below
  // sets out.
  mover->transform().SetPosition({3.0f, 0.0f, 0.0f});
  world.Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, 1 << 4, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "target");
  EXPECT_EQ(Names(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, 0.2f)), std::vector<std::string>{"target"});

  // On a moving body, speeding up, it is found where it went and not where it was.
  mover->GetComponent<Collider>()->SetReportsContacts(false);
  float x = 3.0f;
  // Each step is 1.3 times the last, growing from 0.05 to about 9.5 units, so the body's queries
  // are tried both when it creeps and when it leaps many times its own size.
  for (float step = 0.05f; x < 40.0f; step *= 1.3f) {
    const float before = x;
    x += step;
    mover->transform().SetPosition({x, 0.0f, 0.0f});
    world.Step();
    ASSERT_TRUE(Physics::Raycast({{x, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, Physics::AllLayers, hit)) << x;
    EXPECT_EQ(hit.collider->gameObject().name(), "mover");
    // The unit box reaches 0.5 to each side, so after a short step the ray at the old x may
    // rightly still hit it. Past a step of 1 the box is at least 0.5 clear of that ray.
    if (step > 1.0f) {
      EXPECT_FALSE(Physics::Raycast({{before, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f, Physics::AllLayers, hit)) << before;
    }
  }
  EXPECT_TRUE(Contacts().empty());
}

}  // namespace
}  // namespace engine::testing
