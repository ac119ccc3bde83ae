// Batching of mesh instances and UI quads, frame statistics of the null device, the shadow
// fit, and screenshots from a device with no frame.
#include "engine/render/DrawBatches.hpp"
#include "engine/render/NullRenderDevice.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/render/ShadowFit.hpp"

#include <filesystem>
#include <fstream>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// A matrix that only moves, so column 3 of an instance's world matrix gives back the position and
// serves to identify the item.
glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// The list holds 1 ground, 120 tiles, 73 bodies and 30 cabins, 224 items in all, yet only four
// meshes and no textures, hence four draws.
TEST(DrawBatchesTest, ABoardCostsOneDrawPerMeshNotPerColour) {
  NullRenderDevice device;
  const MeshId tile = device.CreateMesh(Mesh::RoundedBox());
  const MeshId body = device.CreateMesh(Mesh::RoundedBox({.size = {0.8f, 0.5f, 0.8f}}));
  const MeshId cabin = device.CreateMesh(Mesh::Wedge());
  const MeshId ground = device.CreateMesh(Mesh::Plane({40, 40}));
  DrawList list;
  list.Add(ground, glm::mat4(1.0f), Material("Ground"), false);
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 12; ++z) list.Add(tile, At(x, 0, z), Material("Road"));
  for (int v = 0; v < 30; ++v) {
    // Each of the 30 paints has its own colour. Colour travels with the instance, so it does not
    // split a batch.
    const Material paint("Paint", Color(v / 30.0f, 1.0f - v / 30.0f, 0.5f));
    for (int box = 0; box < 1 + v % 4; ++box) list.Add(body, At(v % 10, 0.5f, box), paint);
    list.Add(cabin, At(v % 10, 1, 0), paint);
  }
  device.Render(list);
  EXPECT_EQ(device.Stats().batches, 4);
  EXPECT_EQ(device.Stats().drawCalls, 4);
  EXPECT_EQ(device.Stats().items, static_cast<int>(list.items.size()));
}

// The five items share one mesh or have none. The first two merge, half alpha and the texture each
// split off a batch, and the item without a mesh is dropped, which leaves 4 instances in 3
// batches.
TEST(DrawBatchesTest, SplitsByTextureAndBlendingKeepsCastersFirstAndSkipsMissingMeshes) {
  const MeshId a{1};
  std::vector<DrawItem> items = {
      {.mesh = a, .world = At(0, 0, 0), .castShadows = false},
      {.mesh = a, .world = At(1, 0, 0)},
      {.mesh = a, .world = At(2, 0, 0), .color = Color(1, 1, 1, 0.5f)},
      {.mesh = a, .world = At(3, 0, 0), .texture = TextureId{7}},
      {.mesh = MeshId::None, .world = At(4, 0, 0)},
  };
  std::vector<DrawBatch> batches;
  std::vector<InstanceData> instances;
  DrawBatchScratch scratch;
  BuildDrawBatches(items, glm::mat4(1.0f), batches, instances, scratch);
  ASSERT_EQ(batches.size(), 3u);
  ASSERT_EQ(instances.size(), 4u);
  EXPECT_FALSE(batches[0].transparent);
  EXPECT_EQ(batches[0].texture, TextureId::None);
  EXPECT_EQ(batches[0].count, 2u);
  EXPECT_EQ(batches[0].casters, 1u);
  EXPECT_EQ(instances[batches[0].first].world[3].x, 1.0f);  // the caster comes first
  EXPECT_EQ(batches[1].texture, TextureId{7});
  EXPECT_TRUE(batches[2].transparent);
  EXPECT_EQ(instances[batches[2].first].color.a, 0.5f);
}

// Items out of view may still cast shadows into it, so they stay in the batch. They are placed so
// that the casters form one unbroken run and the visible items another.
TEST(DrawBatchesTest, ItemsOutOfViewLeaveTheDrawnRunAndTheOrderAsTheyWereAndCastersStayCasters) {
  const MeshId a{1}, b{2};
  // Along the view (the identity looks down -z), nearest first: z = -1, -2, ...
  auto item = [](MeshId mesh, float z, bool castShadows, bool inView) {
    return DrawItem{.mesh = mesh, .world = At(0, 0, z), .castShadows = castShadows, .inView = inView};
  };
  std::vector<DrawItem> items = {
      item(a, -5, true, true),  item(a, -1, true, false), item(a, -3, false, true),
      item(a, -2, false, false), item(a, -4, true, true), item(a, -6, false, true),
      item(b, -1.5f, true, true),
  };
  std::vector<DrawBatch> batches, allInView;
  std::vector<InstanceData> instances, instancesInView;
  DrawBatchScratch scratch;
  BuildDrawBatches(items, glm::mat4(1.0f), batches, instances, scratch);
  // The same items, all in view, show what the batch's depth would be if nothing were hidden.
  std::vector<DrawItem> shown = items;
  for (DrawItem& i : shown) i.inView = true;
  BuildDrawBatches(shown, glm::mat4(1.0f), allInView, instancesInView, scratch);

  ASSERT_EQ(batches.size(), 2u);
  const DrawBatch& batch = batches[0];
  EXPECT_EQ(batch.mesh, a);
  // The 6 instances are 1 hidden caster, 4 shown items and 1 hidden non-caster. The shadow run is
  // the first 3 (-1, -4, -5), and the visible run starts after the hidden caster and takes 4 (-4,
  // -5, -3, -6). The two overlap without any instance being stored twice.
  EXPECT_EQ(batch.count, 6u);
  EXPECT_EQ(batch.casters, 3u);
  EXPECT_EQ(batch.hiddenCasters, 1u);
  EXPECT_EQ(batch.shown, 4u);
  EXPECT_EQ(batch.depth, allInView[0].depth) << "sorted by its nearest item, in view or not";
  // The nearest shown item of `a` is at -3, behind b's -1.5. Only the hidden item at -1 keeps `a`
  // in front, so the batch order does not jump as items leave the view.
  EXPECT_EQ(batches[1].mesh, b);
  // Casters first, the hidden one at their head; the drawn run nearest first within casters
  // and the others, as it would be without the hidden items; the hidden non-caster last.
  std::vector<float> order;
  for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) order.push_back(instances[i].world[3].z);
  EXPECT_EQ(order, (std::vector<float>{-1, -4, -5, -3, -6, -2}));
}

// Opaque batches go near to far so that nearer surfaces can hide farther ones early. Blended
// instances go the other way, since blending needs what lies behind to be drawn already.
TEST(DrawBatchesTest, OpaqueBatchesRunNearFirstWithTheBackgroundLastAndBlendedFarFirst) {
  // The camera at z = 10 looks down -z: a larger z is nearer.
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  const MeshId far{1}, near{2}, ground{3}, glass{4};
  const Color clear(1, 1, 1, 0.5f);
  // The meshes are mixed in the list, so neither the batch order nor the order within a batch can
  // come from the order of adding.
  std::vector<DrawItem> items = {
      {.mesh = ground, .world = At(0, 0, 9), .castShadows = false, .background = true},
      {.mesh = far, .world = At(0, 0, -5)},
      {.mesh = near, .world = At(0, 0, 4)},
      {.mesh = far, .world = At(0, 0, 2)},
      {.mesh = near, .world = At(0, 0, 5)},
      {.mesh = glass, .world = At(0, 0, 6), .color = clear},
      {.mesh = glass, .world = At(1, 0, -3), .color = clear},
      {.mesh = far, .world = At(0, 0, -8), .castShadows = false},
  };
  std::vector<DrawBatch> batches;
  std::vector<InstanceData> instances;
  DrawBatchScratch scratch;
  BuildDrawBatches(items, view, batches, instances, scratch);
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches[0].mesh, near) << "its nearest instance (z 5) is nearer than far's casters";
  EXPECT_EQ(batches[1].mesh, far);
  EXPECT_EQ(batches[2].mesh, ground) << "the background goes last of the opaque batches, though nearest";
  EXPECT_EQ(batches[3].mesh, glass);
  // Reads a batch's instances in drawing order as their world z values.
  auto zs = [&](const DrawBatch& b) {
    std::vector<float> z;
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) z.push_back(instances[i].world[3].z);
    return z;
  };
  EXPECT_EQ(zs(batches[0]), (std::vector<float>{5, 4}));
  EXPECT_EQ(zs(batches[1]), (std::vector<float>{2, -5, -8})) << "casters first, each part nearest first";
  EXPECT_EQ(batches[1].casters, 2u);
  EXPECT_EQ(zs(batches[3]), (std::vector<float>{-3, 6})) << "blended instances farthest first";
}

// A quad may join only the batch just before it, with the same texture and clip, since overlapping
// quads must keep their order. The six visible quads give runs of 2, 1, 2 and 1; the last has the
// state of the first run but comes after the atlas quads, so it starts a new batch.
TEST(DrawBatchesTest, UiQuadsMergeOnlyWhenOrderAllows) {
  const TextureId atlas{3};
  const ScreenRect panel{0, 0, 100, 100};
  std::vector<UiQuad> quads;
  for (const UiRect& r : std::initializer_list<UiRect>{
           {.rect = {0, 0, 10, 10}},
           {.rect = {10, 0, 10, 10}},
           {.rect = {20, 0, 10, 10}, .texture = atlas},
           {.rect = {30, 0, 10, 10}, .texture = atlas, .clip = panel},
           {.rect = {40, 0, 10, 10}, .texture = atlas, .clip = panel},
           {.rect = {50, 0, 10, 10}},
           {.rect = {60, 0, 0, 10}},                                  // no area
           {.rect = {70, 0, 10, 10}, .color = Color::Clear()},        // invisible
           {.rect = {80, 0, 10, 10}, .clip = ScreenRect{0, 0, 0, 0}},  // clipped away
       })
    quads.push_back(UiQuadFromRect(r));
  // The points run from (90, 5) to (93, 5): the quad has length but no area and must be dropped
  // like the empty rectangle.
  UiQuad sliver;  // four vertices on one line
  for (int i = 0; i < 4; ++i) sliver.vertices[i].position = {90.0f + i, 5.0f};
  quads.push_back(sliver);

  std::vector<UiBatchVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;
  BuildUiBatches(quads, vertices, indices, batches);
  ASSERT_EQ(batches.size(), 4u);
  // Each quad is two triangles, six indices, so 12 means that two quads were merged.
  EXPECT_EQ(batches[0].indexCount, 12u);
  EXPECT_EQ(batches[1].texture, atlas);
  EXPECT_FALSE(batches[1].clip);
  // The texture is the same as in the batch before; the clip alone makes the split.
  EXPECT_EQ(batches[2].clip, panel);
  EXPECT_EQ(batches[2].indexCount, 12u);
  EXPECT_EQ(batches[3].texture, TextureId::None);
  // Only the six quads that are drawn take vertices; the four dropped ones leave nothing behind.
  EXPECT_EQ(vertices.size(), 6u * 4u);
}

TEST(DrawBatchesTest, QuadVerticesKeepTheirPositionsUvsAndColourEitherWinding) {
  // A mirrored quad (clockwise) with a texture region: vertices go to the GPU as given.
  UiQuad quad{.color = Color(1, 0.5f, 0, 0.25f), .texture = TextureId{9}};
  // These corners run the opposite way round from those that UiQuadFromRect makes.
  const glm::vec2 at[4] = {{10, 10}, {30, 10}, {30, 40}, {10, 40}};
  // Each corner gets its own texture coordinate, for instance (0.25, 0.75) for corner 1, so two
  // swapped corners would be noticed.
  for (int i = 0; i < 4; ++i) quad.vertices[i] = {at[i], {i * 0.25f, 1.0f - i * 0.25f}};
  std::vector<UiBatchVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;
  BuildUiBatches(std::span(&quad, 1), vertices, indices, batches);
  ASSERT_EQ(vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vertices[i].position, at[i]);
    EXPECT_EQ(vertices[i].uv, quad.vertices[i].uv);
    EXPECT_EQ(vertices[i].color, glm::vec4(1, 0.5f, 0, 0.25f)) << "straight alpha, not premultiplied";
  }
  // Two triangles that share the diagonal from corner 0 to corner 2, whichever way the corners
  // run.
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(DrawBatchesTest, RectQuadTurnsAboutItsCentreAndMapsItsTextureRegion) {
  const UiQuad q = UiQuadFromRect({.rect = {10, 20, 40, 20}, .uv = {0.5f, 0.0f, 1.0f, 0.25f},
                                   .rotation = 3.14159265f / 2});
  // Lower-left corner (-20, -10) from the centre (30, 30) turns to (10, -20).
  EXPECT_NEAR(q.vertices[0].position.x, 40.0f, 1e-4f);
  // Added to the centre, the turned offset (10, -20) gives (40, 10). The comparison has a
  // tolerance because the cosine of a float quarter turn is not exactly 0.
  EXPECT_NEAR(q.vertices[0].position.y, 10.0f, 1e-4f);
  EXPECT_EQ(q.vertices[0].uv, glm::vec2(0.5f, 0.0f)) << "lower left shows the region's lower left";
  // Texture coordinates stay with their corners as the quad turns, so the picture turns with it.
  EXPECT_EQ(q.vertices[2].uv, glm::vec2(1.0f, 0.25f));
  const UiQuad flat = UiQuadFromRect({.rect = {10, 20, 40, 20}});
  EXPECT_EQ(flat.vertices[1].position, glm::vec2(10, 40)) << "corners run bottom left, top left, ...";
  EXPECT_EQ(flat.vertices[3].position, glm::vec2(50, 20));
}

TEST(ShadowFitTest, CastersFitTheMapAndTheGroundBelowIsBeforeTheFarPlane) {
  const Bounds casters = Bounds::FromMinMax({-0.5f, 0, -0.5f}, {9.5f, 1.5f, 11.5f});
  // A slanted light, one straight down and a shallow one. Straight down is the delicate case,
  // since a view built with the y axis as its up vector has no sideways direction there.
  for (const glm::vec3 dir : {glm::vec3(-0.35f, -1, -0.5f), glm::vec3(0, -1, 0), glm::vec3(1, -0.3f, 0)}) {
    const glm::mat4 m = FitDirectionalShadow(dir, casters);
    // The three bits of `i` pick the smaller or larger bound on x, y and z, which covers the eight
    // corners; i = 5 gives (9.5, 0, 11.5).
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 mn = casters.min(), mx = casters.max();
      const glm::vec4 p = m * glm::vec4(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z, 1);
      // All three axes must lie within -1 to 1, depth included, or part of a caster would be cut
      // from the map. The result is used without dividing by w, as fits a parallel projection.
      for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(p[k]), 1.0f);
    }
    // A ground point under the casters, seen along the light, lies farther than they do.
    const glm::vec4 top = m * glm::vec4(4.5f, 1.5f, 5.5f, 1);
    // At y = -0.5 this lies below the casters' bounds, which end at 0. The fit must therefore
    // reach beyond them in depth, or the ground that receives the shadow would fall outside the
    // map.
    const glm::vec4 ground = m * glm::vec4(4.5f, -0.5f, 5.5f, 1);
    EXPECT_GT(ground.z, top.z);
    EXPECT_LT(ground.z, 1.0f);
  }
}

// The null device has no frame to give, so the save fails. The failure has to be reported with the
// path and must leave the file that was there untouched.
TEST(ScreenshotTest, FailureNamesTheFileAndKeepsTheOldOne) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lotfill_screenshot_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "shot.png";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the save is tried.
  std::ofstream(file) << "older screenshot";
  NullRenderDevice device;
  std::string error;
  EXPECT_FALSE(SaveScreenshot(device, file, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos);
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  // Opening the file for writing before the pixels were read would have emptied it.
  EXPECT_EQ(kept, "older screenshot");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
