// Static renderers merged by material: the draw list holds one item per material in place
// of the renderers it merges, in world space and sorted by its nearest part; renderers drawn
// on their own stay so; and every kind of change to a static renderer is noticed.
#include "engine/render/StaticBatches.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/support/World.hpp"

namespace engine::testing {
namespace {

class StaticBatchesTest : public ::testing::Test {
 protected:
  World world;
  RenderSystem& render = RenderSystem::Instance();
  std::shared_ptr<Material> road = std::make_shared<Material>("Road", Color::FromBytes(90, 100, 130));
  std::shared_ptr<Material> wall = std::make_shared<Material>("Wall", Color::FromBytes(240, 240, 250));

  void SetUp() override {
    auto* camera = GameObject::Create("camera");
    camera->transform().SetPosition({0, 20, -20});
    camera->transform().LookAt({0, 0, 0});
    camera->AddComponent<Camera>();
  }

  MeshRenderer* Make(const Vector3& at, const std::shared_ptr<Material>& material, bool isStatic = true) {
    auto* renderer = GameObject::Create("piece")->AddComponent<MeshRenderer>();
    renderer->transform().SetPosition(at);
    renderer->SetMesh(MeshCache::Instance().Cube());
    renderer->SetSharedMaterial(material);
    renderer->isStatic = isStatic;
    return renderer;
  }

  DrawList List() {
    DrawList list;
    render.BuildDrawList(*Camera::allCameras().front(), list);
    return list;
  }
};

TEST_F(StaticBatchesTest, StaticRenderersOfOneMaterialBecomeOneItemInWorldSpaceSortedByTheNearest) {
  std::vector<MeshRenderer*> all;
  for (float x : {-2.0f, 0.0f, 2.0f}) all.push_back(Make({x, 0, 0}, road));
  all.push_back(Make({0, 0, -3}, road));  // the nearest to the camera
  all.push_back(Make({4, 0, 0}, wall));   // alone of its material: drawn on its own
  all.push_back(Make({6, 0, 0}, road, false));
  auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
  all.push_back(Make({8, 0, 0}, glass));
  all.push_back(Make({9, 0, 0}, glass));  // blended: sorted one by one, never merged

  const DrawList list = List();
  ASSERT_EQ(list.items.size(), 5u);
  int merged = 0;
  for (const DrawItem& item : list.items) {
    if (!item.depthPoint) continue;
    ++merged;
    EXPECT_EQ(item.world, Matrix4x4(1.0f));
    EXPECT_EQ(item.color, road->color);
    EXPECT_EQ(*item.depthPoint, Vector3(0, 0, -3));
  }
  EXPECT_EQ(merged, 1);

  // The same triangles reach the device as when every renderer is drawn on its own.
  render.drawOnNullDevice = true;
  world.Step();
  const RenderStats mergedStats = render.FrameStats();
  for (MeshRenderer* renderer : all) renderer->isStatic = false;
  world.Step();
  EXPECT_EQ(render.FrameStats().items, 8);
  EXPECT_EQ(mergedStats.items, 5);
  EXPECT_EQ(mergedStats.triangles, render.FrameStats().triangles);
}

TEST_F(StaticBatchesTest, EveryChangeToAStaticRendererIsNoticedAndNothingElseBuildsAgain) {
  std::vector<MeshRenderer*> pieces;
  for (float x : {-2.0f, 0.0f, 2.0f}) pieces.push_back(Make({x, 0, 0}, road));
  pieces.push_back(Make({0, 0, 5}, road, false));
  // The enabled ones, as the render system lists them.
  std::vector<MeshRenderer*> listed;
  StaticBatches batches;
  auto update = [&] {
    listed.clear();
    for (MeshRenderer* piece : pieces)
      if (piece->enabled()) listed.push_back(piece);
    batches.Update(listed);
  };
  struct Case {
    std::string name;
    std::function<void()> change;
  };
  auto* parent = GameObject::Create("parent");
  const std::vector<Case> cases{
      {"moved", [&] { pieces[0]->transform().SetPosition({-3, 0, 0}); }},
      {"parent moved",
       [&] {
         pieces[1]->transform().SetParent(&parent->transform(), true);
         update();
         parent->transform().SetPosition({0, 1, 0});
       }},
      {"colour edited in place", [&] { road->color = Color::FromBytes(100, 100, 140); }},
      {"own material", [&] { pieces[2]->material(); }},
      {"other mesh", [&] { pieces[0]->SetMesh(MeshCache::Instance().RoundedBox()); }},
      {"layer", [&] { pieces[1]->gameObject().SetLayer(3); }},
      {"shadows", [&] { pieces[2]->castShadows = false; }},
      {"disabled", [&] { pieces[2]->SetEnabled(false); }},
      {"enabled again", [&] { pieces[2]->SetEnabled(true); }},
      {"added", [&] { pieces.push_back(Make({5, 0, 0}, road)); }},
  };
  update();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = batches.builds();
    c.change();
    update();
    EXPECT_GT(batches.builds(), before);
    // Each merged mesh covers exactly the renderers it merges, where they stand now.
    for (std::size_t g = 0; g < batches.groups().size(); ++g) {
      const StaticBatches::Group& group = batches.groups()[g];
      Bounds expected;
      bool any = false;
      std::size_t index = 0;
      for (MeshRenderer* renderer : listed) {
        if (!renderer->isStatic) continue;
        if (batches.Merged(index++, 0) && renderer->sharedMaterial()->color == group.color) {
          if (any) expected.Encapsulate(renderer->bounds()); else expected = renderer->bounds();
          any = true;
        }
      }
      ASSERT_TRUE(any);
      EXPECT_NEAR(glm::distance(group.mesh->LocalBounds().min(), expected.min()), 0.0f, 1e-5f);
      EXPECT_NEAR(glm::distance(group.mesh->LocalBounds().max(), expected.max()), 0.0f, 1e-5f);
    }
    const int after = batches.builds();
    update();
    EXPECT_EQ(batches.builds(), after) << "nothing changed since";
  }
}

}  // namespace
}  // namespace engine::testing
