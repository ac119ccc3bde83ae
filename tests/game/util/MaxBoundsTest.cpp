// The bounds of every renderer below a transform: they grow from the transform's own
// position, and inactive renderers count only when asked for.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Utility::Extentions {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

engine::GameObject* UnitCube(engine::Transform& parent, const glm::vec3& at) {
  engine::GameObject* cube = engine::GameObject::Create("cube", &parent);
  cube->transform().SetLocalPosition(at);
  cube->AddComponent<engine::MeshRenderer>()->SetMesh(engine::MeshCache::Instance().Cube());
  return cube;
}

TEST(GetMaxBounds, GrowsFromTheTransformOverActiveRenderersBelowIt) {
  engine::testing::World world;
  engine::GameObject* root = engine::GameObject::Create("root");
  root->transform().SetPosition({0, 5, 0});  // far above the cubes: the box must reach up to it
  engine::GameObject* group = engine::GameObject::Create("group", &root->transform());
  UnitCube(group->transform(), {-1.5f, -5, -2.5f});
  UnitCube(group->transform(), {1.5f, -5, 2.5f});
  UnitCube(root->transform(), {20, -5, 0})->SetActive(false);

  const engine::Bounds active = ExtentionHelpers::GetMaxBounds(root->transform(), false);
  ExpectNear(active.min(), {-2, -0.5f, -3});
  ExpectNear(active.max(), {2, 5, 3});

  const engine::Bounds all = ExtentionHelpers::GetMaxBounds(root->transform(), true);
  ExpectNear(all.max(), {20.5f, 5, 3});

  engine::GameObject* bare = engine::GameObject::Create("bare");
  bare->transform().SetPosition({3, 4, 5});
  const engine::Bounds empty = ExtentionHelpers::GetMaxBounds(bare->transform(), true);
  ExpectNear(empty.center, {3, 4, 5});
  ExpectNear(empty.size(), {0, 0, 0});
}

}  // namespace
}  // namespace OrvelGames::Utility::Extentions
