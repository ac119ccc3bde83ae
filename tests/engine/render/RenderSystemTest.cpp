// RenderSystem on the null device: draw lists hold exactly what is active and seen (out of
// view only for its shadow),
// sub-meshes draw with their slots, renderers of one mesh share an upload and a batch, an
// edited mesh is uploaded again when its revision moves,
// cameras draw in depth order with overlays once, and a board-like scene stays within
// its draw-call budget.
#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/UiQuadSource.hpp"
#include "tests/support/World.hpp"

namespace engine::testing {
namespace {

// The render system is one instance shared by every test and outlives them, so a test that gives
// it a local device or UI source takes it back before the local goes out of scope. world is
// declared first, so it is built before the other members and destroyed after them.
class RenderSystems : public ::testing::Test {
 protected:
  World world;
  RenderSystem& render = RenderSystem::Instance();
  std::shared_ptr<Material> paint = std::make_shared<Material>("Paint", Color::FromBytes(255, 80, 90));

  // Looks down at the origin at 45 degrees from about 14 units away. Tests place their renderers
  // near the origin to have them in view and far from it to have them out of view.
  Camera* MakeCamera(const std::string& name, float depth = 0.0f) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition({0, 10, -10});
    go->transform().LookAt({0, 0, 0});
    auto* camera = go->AddComponent<Camera>();
    camera->depth = depth;
    return camera;
  }

  // All renderers start with the same cached cube and the same material, so they can share one
  // upload and one batch until a test swaps the mesh or the material.
  MeshRenderer* MakeRenderer(const std::string& name, const Vector3& at, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetMesh(MeshCache::Instance().Cube());
    renderer->SetSharedMaterial(paint);
    return renderer;
  }

  // A renderer's x serves as its identity: it is read from the translation column of the world
  // matrix (glm stores columns first). Sorting keeps the comparison independent of the order of
  // the items.
  static std::vector<float> DrawnXs(const DrawList& list) {
    std::vector<float> xs;
    for (const DrawItem& item : list.items) xs.push_back(item.world[3].x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
};

TEST_F(RenderSystems, DrawListHoldsExactlyTheActiveRenderersTheCameraSees) {
  Camera* camera = MakeCamera("camera");
  // Every layer except 5, so only the renderer moved to layer 5 below is masked out.
  camera->cullingMask = ~(1 << 5);
  MakeRenderer("plain", {1, 0, 0});
  auto* parent = GameObject::Create("parent");
  MakeRenderer("child", {2, 0, 0}, &parent->transform());
  MakeRenderer("disabled", {3, 0, 0})->SetEnabled(false);
  MakeRenderer("inactive", {4, 0, 0})->gameObject().SetActive(false);
  auto* hiddenParent = GameObject::Create("hidden parent");
  MakeRenderer("child of inactive", {5, 0, 0}, &hiddenParent->transform());
  hiddenParent->SetActive(false);
  // The list is first built after the Step below, by which time the destroyed object must be gone.
  Destroy(&MakeRenderer("destroyed", {6, 0, 0})->gameObject());
  MakeRenderer("no mesh", {7, 0, 0})->SetMesh(nullptr);
  MakeRenderer("no material", {8, 0, 0})->SetSharedMaterials({});
  MakeRenderer("culled layer", {9, 0, 0})->gameObject().SetLayer(5);
  // Switching off and on again must list the renderer once, neither losing it nor adding it twice.
  MeshRenderer* toggled = MakeRenderer("re-enabled", {10, 0, 0});
  toggled->SetEnabled(false);
  toggled->SetEnabled(true);
  MeshRenderer* noShadow = MakeRenderer("receiver", {11, 0, 0});
  noShadow->castShadows = false;
  world.Step();

  DrawList list;
  render.BuildDrawList(*camera, list);
  EXPECT_EQ(DrawnXs(list), (std::vector<float>{1, 2, 10, 11}));
  for (const DrawItem& item : list.items) {
    EXPECT_EQ(item.color, paint->color);
    // Not casting shadows does not take a renderer off the list; only the flag of the item at x =
    // 11 differs.
    EXPECT_EQ(item.castShadows, item.world[3].x != 11);
  }

  // Both switches must reach the children without a Step in between: 2 drops out with its parent
  // and 5 comes in with its own.
  parent->SetActive(false);
  hiddenParent->SetActive(true);
  // The same list is passed again, so the build has to replace the old items. Appending would
  // leave eight entries instead of four.
  render.BuildDrawList(*camera, list);
  EXPECT_EQ(DrawnXs(list), (std::vector<float>{1, 5, 10, 11}));
}

TEST_F(RenderSystems, RenderersOutOfViewStayListedForTheirShadowsButAreNotDrawn) {
  NullRenderDevice device;
  render.SetDevice(&device);
  Camera* camera = MakeCamera("camera");
  MakeRenderer("in view", {0, 0, 0});
  // Seen from the camera at (0, 10, -10) this is offset by (0, 2, -4), which is against the view
  // direction (0, -1, 1), so it lies behind the camera.
  MakeRenderer("behind", {0, 12, -14});
  // About 14 units deep but 80 to the side, far outside the view.
  MakeRenderer("far right", {80, 0, 0});
  // Stretched 400 times along x, its ends are far outside the view, but a part inside is enough to
  // count as in view.
  MakeRenderer("half in view", {0, 0, 0})->transform().SetLocalScale({400, 1, 1});
  DrawList list;
  render.BuildDrawList(*camera, list);
  std::vector<bool> inView;
  for (const DrawItem& item : list.items) inView.push_back(item.inView);
  // The flags are compared by position, so this also expects the items in the order in which the
  // renderers were made.
  EXPECT_EQ(inView, (std::vector<bool>{true, false, false, true}));
  world.Step();
  // Four items are listed, but the device counts only the two that are in view.
  EXPECT_EQ(device.Stats().items, 2);
  // The device is a local of this test, so the render system must let go of it before it is
  // destroyed.
  render.SetDevice(nullptr);
}

TEST_F(RenderSystems, SubMeshesDrawWithTheMaterialOfTheirSlot) {
  Camera* camera = MakeCamera("camera");
  const Mesh box = Mesh::Cube();
  // The last value of each part is its material slot, so the combined mesh gets three sub-meshes.
  // The parts point to box, which has to live until Combine has run.
  const CombinePart parts[] = {{&box, glm::mat4(1), 0},
                               {&box, glm::translate(glm::mat4(1), {0, 1, 0}), 1},
                               {&box, glm::translate(glm::mat4(1), {0, 2, 0}), 2}};
  MeshRenderer* r = MakeRenderer("vehicle", {0, 0, 0});
  r->SetMesh(std::make_shared<const Mesh>(Mesh::Combine(parts)));
  // The fourth colour belongs to a slot without a sub-mesh, so it must not show up in any list.
  const Color colors[] = {Color::FromBytes(255, 0, 0), Color::FromBytes(0, 255, 0),
                          Color::FromBytes(0, 0, 255), Color::FromBytes(9, 9, 9)};
  std::vector<std::shared_ptr<Material>> slots;
  for (const Color& c : colors) slots.push_back(std::make_shared<Material>("slot", c));

  struct Case {
    std::size_t slotCount;
    std::vector<Color> drawn;
  };
  // With two slots for three sub-meshes the third is not drawn; with four slots the last one is
  // left over. The number of items is the smaller of the two counts, here 2 and 3.
  const Case cases[] = {{2, {colors[0], colors[1]}}, {4, {colors[0], colors[1], colors[2]}}};
  for (const Case& c : cases) {
    r->SetSharedMaterials({slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(c.slotCount)});
    DrawList list;
    render.BuildDrawList(*camera, list);
    ASSERT_EQ(list.items.size(), c.drawn.size()) << c.slotCount << " slots";
    // Items are expected in slot order, so item i must carry the colour of slot i.
    for (std::size_t i = 0; i < c.drawn.size(); ++i) EXPECT_EQ(list.items[i].color, c.drawn[i]);
    EXPECT_NE(list.items[0].mesh, list.items[1].mesh) << "each sub-mesh is a device mesh of its own";
  }
}

TEST_F(RenderSystems, RenderersOfOneMeshShareAnUploadAndABatchUntilTheMeshIsGone) {
  NullRenderDevice device;
  render.SetDevice(&device);
  // Set after the device was attached, so the level must still reach it by the time the frame is
  // drawn, as checked below.
  render.quality().SetQualityLevel("Low");
  MakeCamera("camera");
  // The cubes span x from 0 to 2.97 and the cones z from 0 to 0.9, so all 110 are in view and
  // culling does not change the counts.
  for (int i = 0; i < 100; ++i) MakeRenderer("cube", {i * 0.03f, 0, 0});
  std::vector<MeshRenderer*> cones;
  auto cone = std::make_shared<const Mesh>(Mesh::Cylinder({.topRadius = 0}));
  for (int i = 0; i < 10; ++i) {
    cones.push_back(MakeRenderer("cone", {0, 0, i * 0.1f}));
    cones.back()->SetMesh(cone);
  }
  world.Step();
  // Two meshes, two uploads and two batches, however many renderers use them: 100 cubes + 10 cones
  // = 110 items.
  EXPECT_EQ(render.UploadedMeshCount(), 2u);
  EXPECT_EQ(device.Stats().batches, 2);
  EXPECT_EQ(device.Stats().items, 110);
  EXPECT_EQ(device.AppliedQuality().name, "Low");

  for (MeshRenderer* r : cones) Destroy(&r->gameObject());
  // Drops the test's own reference. While it was held, the mesh would stay alive even with all its
  // renderers destroyed.
  cone.reset();
  world.Step(2);
  EXPECT_EQ(render.UploadedMeshCount(), 1u) << "the cone's upload is released with its last user";
  EXPECT_EQ(device.Stats().items, 100);
  render.SetDevice(nullptr);
}

TEST_F(RenderSystems, AMeshEditedInPlaceIsUploadedAgainOnlyWhenItsRevisionMoves) {
  NullRenderDevice device;
  render.SetDevice(&device);
  MakeCamera("camera");
  // Not const, so the test can change the very object that the renderer holds through this
  // pointer.
  auto mesh = std::make_shared<Mesh>(Mesh::Cube());
  MakeRenderer("edited", {0, 0, 0})->SetMesh(mesh);
  world.Step();
  // A cube has six faces of two triangles each.
  EXPECT_EQ(device.Stats().triangles, 12);
  *mesh = Mesh::Cylinder({.segments = 8});
  world.Step();
  EXPECT_EQ(device.Stats().triangles, 12) << "unchanged revision: the device keeps its copy";
  // The revision is what tells the render system about an edit; the changed contents alone are not
  // compared, as the unchanged count above shows.
  ++mesh->revision;
  world.Step();
  EXPECT_EQ(device.Stats().triangles, static_cast<long long>(mesh->TriangleCount()));
  render.SetDevice(nullptr);
}

TEST_F(RenderSystems, RegisteredTexturesUploadOnceAgainWhenChangedAndGoWithTheDevice) {
  NullRenderDevice device;
  render.SetDevice(&device);
  TextureRegistry& textures = render.textures();
  auto atlas = std::make_shared<Texture2D>(4, 4);
  auto icon = std::make_shared<Texture2D>(2, 2);
  const TextureId atlasId = textures.Add(atlas);
  const TextureId iconId = textures.Add(icon);
  EXPECT_EQ(textures.Add(atlas), atlasId) << "uploaded once";
  EXPECT_NE(iconId, atlasId);
  // A texture without pixels gets no id and takes no entry, so the size below stays at 2.
  EXPECT_EQ(textures.Add(std::make_shared<Texture2D>()), TextureId::None);
  EXPECT_EQ(textures.size(), 2u);
  EXPECT_EQ(device.TextureSize(atlasId), glm::ivec2(4, 4));

  // The texture keeps its id through the change of size; MarkChanged only notes that the device's
  // copy is stale.
  atlas->Reinitialize(8, 2);
  textures.MarkChanged(*atlas);
  EXPECT_EQ(device.TextureSize(atlasId), glm::ivec2(4, 4)) << "uploaded when a frame is drawn";
  world.Step();
  EXPECT_EQ(device.TextureSize(atlasId), glm::ivec2(8, 2));

  auto page = std::make_shared<Texture2D>(6, 6);
  const TextureId pageId = textures.AddFilledLater(page);
  EXPECT_EQ(textures.AddFilledLater(page), pageId);
  // Whichever way a texture is added, it keeps the one id it already has.
  EXPECT_EQ(textures.Add(page), pageId);
  EXPECT_EQ(textures.Find(*page), pageId);
  EXPECT_EQ(device.TextureSize(pageId), glm::ivec2(1, 1)) << "its pixels wait for the next draw";
  EXPECT_EQ(textures.AddFilledLater(std::make_shared<Texture2D>()), TextureId::None);
  world.Step();
  EXPECT_EQ(device.TextureSize(pageId), glm::ivec2(6, 6));

  textures.Remove(*icon);
  // TextureSize gives an empty optional for an id that the device does not hold.
  EXPECT_FALSE(device.TextureSize(iconId));
  EXPECT_EQ(textures.Find(*icon), TextureId::None);
  render.SetDevice(nullptr);
  EXPECT_FALSE(device.TextureSize(atlasId)) << "the old device's copy is freed";
  EXPECT_EQ(textures.size(), 0u);
}

// Records which cameras it was asked about and adds one quad each time.
class QuadProbe final : public UiQuadSource {
 public:
  // Names in the order of the calls, which shows both the order of the cameras and when the
  // overlay is asked for.
  std::vector<std::string> asked;
  void AppendCameraQuads(const Camera& camera, std::vector<UiQuad>& out) override {
    asked.push_back(camera.name());
    out.push_back(UiQuadFromRect({.rect = {0, 0, 10, 10}}));
  }
  // Two quads here against one per camera, so the two kinds can be told apart in the frame's
  // total.
  void AppendOverlayQuads(std::vector<UiQuad>& out) override {
    asked.push_back("overlay");
    out.push_back(UiQuadFromRect({.rect = {0, 0, 10, 10}}));
    out.push_back(UiQuadFromRect({.rect = {20, 0, 10, 10}, .texture = TextureId{77}}));
  }
};

TEST_F(RenderSystems, CamerasDrawInDepthOrderWithTheOverlayOnceOverTheLast) {
  QuadProbe probe;
  // The source is passed by reference and stays registered until RemoveUiSource at the end, which
  // has to come before probe goes out of scope.
  render.AddUiSource(probe);
  // The cameras are made out of depth order (5, -1, 0, 10), so the expected order can only come
  // from sorting by depth.
  MakeCamera("front", 5.0f)->cullingMask = ~(1 << 5);
  MakeCamera("back", -1.0f)->cullingMask = ~(1 << 5);
  MakeCamera("disabled", 0.0f)->SetEnabled(false);
  Camera* ui = MakeCamera("ui", 10.0f);
  // Only layer 5, the reverse of the scene cameras' masks: the UI camera sees the label and not
  // the board.
  ui->cullingMask = 1 << 5;
  MakeRenderer("board", {0, 0, 0});
  MakeRenderer("label", {0, 0, 0})->gameObject().SetLayer(5);

  world.Step();
  EXPECT_TRUE(probe.asked.empty()) << "nothing is built for the built-in null device";
  EXPECT_EQ(render.FrameDrawLists(), 0);

  render.drawOnNullDevice = true;
  world.Step();
  EXPECT_EQ(probe.asked, (std::vector<std::string>{"back", "front", "ui", "overlay"}));
  // One list per enabled camera. The overlay joins the last of them instead of getting a list of
  // its own.
  EXPECT_EQ(render.FrameDrawLists(), 3);
  EXPECT_EQ(render.FrameStats().items, 1 + 1 + 1)
      << "two scene cameras see the board, the UI camera the label";
  // One quad for each of the three cameras, and the overlay's two counted once.
  EXPECT_EQ(render.FrameStats().uiQuads, 3 + 2);
  EXPECT_EQ(render.FrameStats().presents, 1) << "three draw lists, one present";

  // Loops over a copy, as destroying cameras can change the live list during the loop.
  for (Camera* c : std::vector<Camera*>(Camera::allCameras())) DestroyImmediate(&c->gameObject());
  probe.asked.clear();
  world.Step();
  EXPECT_EQ(probe.asked, (std::vector<std::string>{"overlay"})) << "overlays still draw without a camera";
  // With no camera left to join, the overlay gets a draw list of its own.
  EXPECT_EQ(render.FrameDrawLists(), 1);
  render.RemoveUiSource(probe);
}

TEST_F(RenderSystems, ASoftwareRendererKeepsTheQualityLowUnlessThePlayerChose) {
  NullRenderDevice cpu;
  // Set before the device is attached, because the quality is already lowered when SetDevice
  // returns.
  cpu.software = true;
  render.SetDevice(&cpu);
  EXPECT_EQ(render.quality().Current().name, "Low");
  EXPECT_TRUE(Log::Contains("Render: null software rasteriser is a software renderer; quality Low at most"));
  render.quality().SetQualityLevel("High");  // what the app settings ask for
  render.drawOnNullDevice = true;
  world.Step();
  EXPECT_EQ(cpu.AppliedQuality().name, "Low");
  // Choose stands for the player's own decision and lifts the limit, while SetQualityLevel above
  // stayed capped at Low.
  render.quality().Choose("Medium");
  world.Step();
  EXPECT_EQ(cpu.AppliedQuality().name, "Medium");
  EXPECT_EQ(cpu.FramesPresented(), 2);
  render.SetDevice(nullptr);
}

TEST_F(RenderSystems, HeldFramesAreNeitherDrawnNorPresentedUntilReadyOrTheLimit) {
  NullRenderDevice device;
  render.SetDevice(&device);
  MakeCamera("camera");
  bool ready = false;
  // The 100 is a limit in frames, far above the three steps here, so only the condition can end
  // this hold.
  render.HoldFramesUntil([&ready] { return ready; }, 100);
  world.Step(3);
  EXPECT_EQ(device.FramesPresented(), 0);
  EXPECT_TRUE(render.holding());
  ready = true;
  world.Step();
  EXPECT_EQ(device.FramesPresented(), 1) << "the frame that is ready is the first shown";
  EXPECT_FALSE(render.holding());
  // Once a hold has ended its condition no longer counts, so turning it false again must not stop
  // the frames.
  ready = false;
  world.Step();
  EXPECT_EQ(device.FramesPresented(), 2) << "a hold ends for good";

  // Four steps with a limit of two: two are held and two presented, which takes the count from 2
  // to 4.
  render.HoldFramesUntil([] { return false; }, 2);
  world.Step(4);
  EXPECT_EQ(device.FramesPresented(), 4) << "two frames held, then drawn anyway";

  // The last argument is a second limit in seconds. Counted from here, the steps come at about
  // 16.7, 33.3, 50 and 66.7 ms: the first two are held, the last two pass 40 ms and are presented,
  // so the count goes from 4 to 6.
  render.HoldFramesUntil([] { return false; }, 100, 0.04);
  world.Step(4);  // 1/60 s of real time each
  EXPECT_EQ(device.FramesPresented(), 6) << "held for 40 ms of real time (two frames), then drawn anyway";
  render.SetDevice(nullptr);
}

TEST_F(RenderSystems, TheFirstEnabledLightLightsTheList) {
  Camera* camera = MakeCamera("camera");
  DrawList list;
  render.BuildDrawList(*camera, list);
  EXPECT_EQ(list.light.intensity, 0.0f) << "without a light only ambient light is left";
  EXPECT_FALSE(list.light.shadows);

  auto* sunObject = GameObject::Create("sun");
  // A quarter turn about x tips the forward axis straight down, hence the direction of y = -1
  // below.
  sunObject->transform().SetRotation(Euler(90, 0, 0));
  auto* sun = sunObject->AddComponent<Light>();
  sun->color = Color::FromBytes(255, 240, 220);
  sun->intensity = 0.8f;
  sun->shadows = false;
  sun->ambientColor = Color::FromBytes(10, 20, 30);
  // A much weaker light made later: the intensity in the list tells which of the two was taken.
  GameObject::Create("second")->AddComponent<Light>()->intensity = 0.1f;
  render.BuildDrawList(*camera, list);
  EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f) << "shines along the light's forward axis";
  EXPECT_EQ(list.light.color, sun->color);
  EXPECT_FLOAT_EQ(list.light.intensity, 0.8f);
  EXPECT_FALSE(list.light.shadows);
  EXPECT_EQ(list.ambientColor, sun->ambientColor);

  sun->SetEnabled(false);
  // The next enabled light takes over as soon as the list is built again, without a Step.
  render.BuildDrawList(*camera, list);
  EXPECT_FLOAT_EQ(list.light.intensity, 0.1f);
}

// A board as the game builds it: 10 x 12 road tiles, a few obstacles and barricades,
// vehicles of one to four segments (body and two wheels per segment, cabin, bonnet) in
// the grid and in the queues, a barrier per queue, and the ground.
void BuildBoard(const std::shared_ptr<Material>& paint) {
  // Makes 392 renderers: 1 ground, 120 tiles, 6 obstacles, 10 barriers, and 30 vehicles with 65
  // segments in all (30 x 2 + 65 x 3 = 255). They use nine different shapes, and asking the cache
  // for a shape again with the same parameters is what lets its parts share a batch.
  MeshCache& meshes = MeshCache::Instance();
  const auto road = std::make_shared<Material>("Road", Color::FromBytes(222, 226, 234));
  const auto tyre = std::make_shared<Material>("Tyre", Color::FromBytes(60, 64, 80));
  const auto glass = std::make_shared<Material>("Glass", Color::FromBytes(200, 230, 255));
  // Positions are local, so parts given a vehicle as parent are placed relative to it. The
  // returned transform lets the first part of a vehicle be the parent of the rest.
  auto add = [](const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<Material>& material,
                const Vector3& at, Transform* parent = nullptr) {
    auto* go = GameObject::Create("part", parent);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    return &go->transform();
  };
  add(meshes.Plane({60, 60}), road, {0, -0.1f, 0});
  for (int row = 0; row < 12; ++row)
    for (int column = 0; column < 10; ++column)
      add(meshes.RoundedBox({.size = {0.94f, 0.16f, 0.94f}, .radius = 0.06f}), road,
          {static_cast<float>(column), 0, static_cast<float>(row)});
  for (int i = 0; i < 3; ++i)
    add(meshes.RoundedBox({.size = Vector3(0.9f), .radius = 0.14f}), road, {2.0f * i, 0.4f, 7});
  for (int i = 0; i < 3; ++i) add(meshes.Cylinder({.topRadius = 0.05f}), road, {2.0f * i + 1, 0.3f, 4});
  const int lengths[] = {1, 2, 3, 4, 2, 3, 1, 2, 2, 3, 1, 4, 2, 2, 3,
                         1, 2, 3, 2, 1, 2, 3, 4, 1, 2, 2, 3, 1, 2, 1};
  int v = 0;
  for (int length : lengths) {
    // Ten vehicles to a row, rows four units apart: v = 23 stands at x = 3, z = 8. The division
    // has to stay an integer one to give whole rows.
    Transform* vehicle = add(meshes.Wedge({.size = {0.7f, 0.14f, 0.3f}}), paint,
                             {static_cast<float>(v % 10), 0.5f, static_cast<float>(v / 10 * 4)});
    add(meshes.RoundedBox({.size = {0.62f, 0.26f, 0.5f}, .radius = 0.09f}), glass, {0, 0.1f, 0.2f}, vehicle);
    // Segments follow each other one unit apart along z, each with a body and a wheel on either
    // side.
    for (int s = 0; s < length; ++s) {
      add(meshes.RoundedBox({.size = {0.78f, 0.36f, 0.96f}, .radius = 0.12f}), paint, {0, -0.2f, s * 1.0f},
          vehicle);
      for (float side : {-0.4f, 0.4f})
        add(meshes.Cylinder({.bottomRadius = 0.13f, .topRadius = 0.13f, .height = 0.1f}), tyre,
            {side, -0.3f, s * 1.0f}, vehicle);
    }
    ++v;
  }
  for (int column = 0; column < 10; ++column)
    add(meshes.RoundedBox({.size = {0.9f, 0.08f, 0.08f}, .radius = 0.03f}), paint,
        {static_cast<float>(column), 0.35f, -1});
}

TEST_F(RenderSystems, BoardSceneStaysWithinItsDrawCallBudget) {
  constexpr int kDrawCallBudget = 50;
  // High above the board, so that every part of it is in view and drawn.
  Transform& eye = MakeCamera("camera")->transform();
  eye.SetPosition({4.5f, 60, -30});
  eye.LookAt({4.5f, 0, 5});
  GameObject::Create("sun")->AddComponent<Light>();
  BuildBoard(paint);
  // Without this nothing is built for the built-in null device and the counts below would be zero.
  render.drawOnNullDevice = true;
  world.Step();
  const int renderers = static_cast<int>(FindObjectsOfType<MeshRenderer>().size());
  EXPECT_GT(renderers, 300);
  // Every renderer must be in view; otherwise the budget would be met by drawing less of the
  // board.
  EXPECT_EQ(render.FrameStats().items, renderers);
  EXPECT_LE(render.FrameStats().drawCalls, kDrawCallBudget);
  EXPECT_EQ(render.FrameStats().batches, static_cast<int>(render.UploadedMeshCount()))
      << "one batch per shared mesh, whatever the colours";
}

}  // namespace
}  // namespace engine::testing
