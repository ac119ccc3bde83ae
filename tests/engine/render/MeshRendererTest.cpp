// MeshRenderer: world bounds through rotation, scale and parents (also after the parent
// moves), and material copies on write that leave shared materials alone.
#include "engine/render/MeshRenderer.hpp"

#include <functional>
#include <memory>
#include <string>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "tests/support/World.hpp"

namespace engine::testing {
namespace {

// Checks a renderer's world bounds against boxes worked out by hand, then checks which material
// objects it hands out. The bounds tests place a box with an off-centre middle through transforms
// and parents, so errors in centre and extents both show. The material test depends on call order:
// reading through material() or materials() gives the renderer its own copies, while the
// sharedMaterial calls expose what it currently holds.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class MeshRenderers : public ::testing::Test {
 protected:
  World world;
  // A 2 x 1 x 4 box whose centre sits 0.5 above its origin.
  std::shared_ptr<const Mesh> raised = [] {
    const Mesh box = Mesh::Box({2, 1, 4});
    // The part only points at the box, so the box must stay alive until Combine returns. The
    // result has centre (0, 0.5, 0) and extents (1, 0.5, 2).
    const CombinePart part{&box, glm::translate(glm::mat4(1), {0, 0.5f, 0})};
    return std::make_shared<const Mesh>(Mesh::Combine({&part, 1}));
  }();

  MeshRenderer* Renderer(Transform* parent = nullptr) {
    auto* renderer = GameObject::Create("renderer", parent)->AddComponent<MeshRenderer>();
    renderer->SetMesh(raised);
    return renderer;
  }
};

TEST_F(MeshRenderers, BoundsFollowTheTransform) {
  struct Case {
    // The renderer is built when the loop calls make, not when the table is filled, and bounds are
    // read straight afterwards.
    std::string name;
    std::function<MeshRenderer*()> make;
    Vector3 center, extents;
  };
  const float d = std::sqrt(0.5f);  // cos 45°
  const Case cases[] = {
      {"moved",
       [&] {
         auto* r = Renderer();
         r->transform().SetPosition({1, 2, 3});
         return r;
       },
       {1, 2.5f, 3},
       {1, 0.5f, 2}},
      {"quarter turn about y",
       [&] {
         auto* r = Renderer();
         // A quarter turn swaps the x and z half sizes, 1 and 2; the centre lies on the y axis and
         // stays put.
         r->transform().SetRotation(Euler(0, 90, 0));
         return r;
       },
       {0, 0.5f, 0},
       {2, 0.5f, 1}},
      {"eighth turn about y",
       [&] {
         auto* r = Renderer();
         // Both half sizes now reach along each horizontal axis: 1 * d + 2 * d = 3d, about 2.12.
         r->transform().SetRotation(Euler(0, 45, 0));
         return r;
       },
       {0, 0.5f, 0},
       {3 * d, 0.5f, 3 * d}},
      {"quarter turn about x moves the off-centre middle",
       [&] {
         auto* r = Renderer();
         // The turn carries the centre from (0, 0.5, 0) to (0, 0, 0.5) and swaps the y and z half
         // sizes.
         r->transform().SetRotation(Euler(90, 0, 0));
         return r;
       },
       {0, 0, 0.5f},
       {1, 2, 0.5f}},
      {"scaled",
       [&] {
         auto* r = Renderer();
         // Scale applies to the centre as well as the extents: 0.5 * 3 = 1.5 in y.
         r->transform().SetLocalScale({2, 3, 0.5f});
         return r;
       },
       {0, 1.5f, 0},
       {2, 1.5f, 1}},
      {"child of a moved, turned, scaled parent",
       [&] {
         auto* parent = GameObject::Create("parent");
         parent->transform().SetPosition({5, 0, 0});
         parent->transform().SetRotation(Euler(0, 90, 0));
         parent->transform().SetLocalScale(Vector3(2));
         auto* r = Renderer(&parent->transform());
         // The parent doubles this offset to (2, 0, 0), turns it to (0, 0, -2) and adds x = 5. The
         // raised centre doubles to y = 1, and extents (1, 0.5, 2) become (2, 1, 4), then (4, 1,
         // 2) once turned.
         r->transform().SetLocalPosition({1, 0, 0});
         return r;
       },
       {5, 1, -2},
       {4, 1, 2}},
      {"no mesh",
       [&] {
         auto* r = Renderer();
         // Without a mesh the bounds shrink to a point at the renderer's position.
         r->SetMesh(nullptr);
         r->transform().SetPosition({7, 8, 9});
         return r;
       },
       {7, 8, 9},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Bounds b = c.make()->bounds();
    ExpectNear(b.center, c.center, c.name + ": centre");
    ExpectNear(b.extents, c.extents, c.name + ": extents");
  }
}

TEST_F(MeshRenderers, BoundsReadEarlierFollowLaterMovesOfTheRendererAndItsParents) {
  auto* grandparent = GameObject::Create("grandparent");
  auto* parent = GameObject::Create("parent", &grandparent->transform());
  MeshRenderer* r = Renderer(&parent->transform());
  // Reading the bounds before anything moves matters: a result kept from this call and not
  // refreshed would fail the checks below.
  ExpectNear(r->bounds().center, {0, 0.5f, 0}, "at first");

  grandparent->transform().SetPosition({0, 10, 0});
  ExpectNear(r->bounds().center, {0, 10.5f, 0}, "after the grandparent moved");
  parent->transform().SetLocalRotation(Euler(0, 90, 0));
  ExpectNear(r->bounds().extents, {2, 0.5f, 1}, "after the parent turned");
  // The parent's quarter turn maps local +z to world +x, hence x = 1, while y keeps the
  // grandparent's 10 plus 0.5.
  r->transform().SetLocalPosition({0, 0, 1});
  ExpectNear(r->bounds().center, {1, 10.5f, 0}, "after the renderer moved in the turned parent");
  // A unit cube has the same extents after a quarter turn, so the parent's rotation does not
  // affect the expected 0.5.
  r->SetMesh(std::make_shared<const Mesh>(Mesh::Cube()));
  ExpectNear(r->bounds().extents, Vector3(0.5f), "after the mesh changed");
}

TEST_F(MeshRenderers, OwnMaterialsAreCopiesAndSharedOnesStayUnchanged) {
  const Color blue = Color::FromBytes(40, 90, 255);
  const Color red = Color::FromBytes(255, 40, 40);
  auto paint = std::make_shared<Material>("Paint", blue);
  auto glass = std::make_shared<Material>("Glass", Color::White());
  MeshRenderer* a = Renderer();
  MeshRenderer* b = Renderer();
  a->SetSharedMaterials({paint, glass});
  b->SetSharedMaterials({paint, glass});

  // This first call to material() replaces the shared materials with copies before returning one,
  // so the write cannot reach paint or b.
  a->material()->color = red;
  EXPECT_EQ(paint->color, blue) << "the shared material is untouched";
  EXPECT_EQ(b->sharedMaterial(), paint);
  EXPECT_NE(a->sharedMaterial(), paint) << "the renderer now holds its own copy";
  EXPECT_EQ(a->sharedMaterial()->color, red);
  EXPECT_EQ(a->sharedMaterial()->name, "Paint");
  EXPECT_NE(a->sharedMaterials()[1], glass) << "every slot is copied at once";
  EXPECT_EQ(a->material(), a->material()) << "copied once, then reused";

  // Copy the array, swap one slot, assign it back: the renderer gets instances of its own.
  auto custom = std::make_shared<Material>("Custom", Color::FromBytes(0, 200, 100));
  // This is a separate vector, so changing a slot has no effect on b until it is assigned back.
  std::vector<std::shared_ptr<Material>> slots = b->sharedMaterials();
  slots[0] = custom;
  b->SetMaterials(slots);
  EXPECT_NE(b->sharedMaterials()[0], custom);
  EXPECT_EQ(b->sharedMaterials()[0]->color, custom->color);
  b->materials()[0]->color = red;
  b->materials()[1]->color = red;
  EXPECT_EQ(custom->color, Color::FromBytes(0, 200, 100));
  EXPECT_EQ(glass->color, Color::White());

  // Sharing again drops the copies.
  a->SetSharedMaterial(paint);
  EXPECT_EQ(a->sharedMaterial(), paint);
  // The slot holds paint itself again, so this call must make a fresh copy for paint to stay blue.
  a->material()->color = red;
  EXPECT_EQ(paint->color, blue);
}

}  // namespace
}  // namespace engine::testing
