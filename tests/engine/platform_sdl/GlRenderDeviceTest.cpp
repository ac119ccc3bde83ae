// The OpenGL device in a hidden window: instanced cubes come back in the read-back image
// at the right size and within their draw budget, quality levels change the picture, a
// window's device draws the same picture into the window, screenshots decode, and a program's
// uniforms are looked up again without allocating. Skipped when there is no display.
#include "engine/core/AllocationHooks.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/GlProgram.hpp"
#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/Screenshot.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Draws a small fixed scene with GlRenderDevice and judges it by the pixels ReadPixels returns and
// the counters in Stats. A test picks a quality level with ApplyQuality, renders one or more draw
// lists, often presents, and then reads back. Most comparisons set two images side by side, from
// two levels, two lists or two devices. A mesh id belongs to the device that created it, so a
// scene meant for a second device has its items' ids replaced before it is drawn.
constexpr glm::ivec2 kOutput{240, 320};

class GlRenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
    std::string error;
    // OpenGL calls need a current context, so the window has to exist before the device is
    // created.
    window = SdlWindow::Create({.title = "test", .size = kOutput, .hidden = true, .vsync = false}, &error);
    ASSERT_NE(window, nullptr) << error;
    device = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = false}, &error);
    ASSERT_NE(device, nullptr) << error;
  }

  // Nine cubes in three colours over a ground plane, seen from above and in front, and
  // one UI quad in the lower-left corner.
  DrawList Scene() {
    // The meshes are made on the first call and reused later, so lists from separate calls share
    // the same ids and can be compared from frame to frame.
    if (cube == MeshId::None) {
      cube = device->CreateMesh(Mesh::RoundedBox({.size = glm::vec3(0.8f), .radius = 0.1f}));
      ground = device->CreateMesh(Mesh::Plane({12, 12}));
    }
    DrawList list;
    list.view = glm::lookAt(glm::vec3(0, 7, 6), glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(45.0f), float(kOutput.x) / kOutput.y, 0.1f, 50.0f);
    list.backgroundColor = Color::FromBytes(200, 228, 214);
    // The ground is item 0, so cube i is item i + 1. The final false keeps it out of the shadow
    // casters, which number 9 in the tests below. Its height of -0.4 is half a cube's 0.8 edge, so
    // the cubes stand on it.
    list.Add(ground, glm::translate(glm::mat4(1), {0, -0.4f, 0}), Material("Ground", Color::FromBytes(235, 240, 245)), false);
    const Color paints[] = {Color::FromBytes(255, 80, 90), Color::FromBytes(60, 150, 255), Color::FromBytes(255, 200, 40)};
    // The column, i % 3, sets both x and colour, and i / 3 sets the row. For i = 4 both offsets
    // are 0 and the paint is the second, so the centre cube is blue.
    for (int i = 0; i < 9; ++i)
      list.Add(cube, glm::translate(glm::mat4(1), {(i % 3 - 1) * 1.5f, 0, (i / 3 - 1) * 1.5f}),
               Material("Paint", paints[i % 3]));
    list.ui.push_back(UiQuadFromRect({.rect = {4, 4, 30, 20}, .color = Color::FromBytes(20, 20, 20)}));
    return list;
  }

  // Mean of red + green + blue per pixel, from 0 to 765, with alpha left out. An empty image gives
  // NaN, which fails the comparisons made with it.
  static double Brightness(const Texture2D& image) {
    double sum = 0;
    const auto pixels = image.Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    return sum / (pixels.size() / 4);
  }

  // The device is declared after the window and so destroyed before it, while the window is still
  // there.
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderDevice> device;
  MeshId cube = MeshId::None, ground = MeshId::None;
};

TEST_F(GlRenderDeviceTest, AUniformLookedUpAgainTakesNoHeapMemoryWhateverItsNamesLength) {
  if (!Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  GlProgram program;
  std::string error;
  ASSERT_TRUE(program.Build("uniforms",
                            "#version 330 core\nuniform mat4 uLightViewProjection;\nuniform float uA;\n"
                            "void main() { gl_Position = uLightViewProjection * vec4(uA); }\n",
                            "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n", error))
      << error;
  // The last name is in neither shader and is too long for a short string's inline buffer, so it
  // shows that a failed lookup is remembered too and that no temporary string is built.
  const char* names[] = {"uA", "uLightViewProjection", "uAnUnusedNameLongerThanAShortString"};
  GLint first[std::size(names)];
  // The first round may allocate while it fills the cache; only the second is counted.
  for (std::size_t i = 0; i < std::size(names); ++i) first[i] = program.Uniform(names[i]);
  EXPECT_NE(first[0], -1);
  EXPECT_NE(first[1], -1);
  EXPECT_EQ(first[2], -1);
  const long long before = Allocations::threadCount();
  for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(program.Uniform(names[i]), first[i]) << names[i];
  EXPECT_EQ(Allocations::threadCount() - before, 0);
}

TEST_F(GlRenderDeviceTest, InstancedCubesShowInTheReadBackWithinTheirDrawBudget) {
  device->ApplyQuality(QualitySettings::DefaultLevels().back());
  device->Render(Scene());
  // Shadow pass: the cubes; main pass: cubes and ground; the UI quad.
  EXPECT_LE(device->Stats().drawCalls, 4);
  // Nine cubes in three colours make one batch and the ground the other, so colour does not split
  // a batch.
  EXPECT_EQ(device->Stats().batches, 2);
  EXPECT_EQ(device->Stats().items, 10);

  Texture2D image;
  ASSERT_TRUE(device->ReadPixels(image));
  ASSERT_EQ(image.Width(), kOutput.x);
  ASSERT_EQ(image.Height(), kOutput.y);
  // The centre cube covers the middle of the picture: blue, lit, not background.
  const Color32 middle = image.GetPixel(kOutput.x / 2, kOutput.y / 2);
  // The blue paint is (60, 150, 255) and the background (200, 228, 214), so the limit on red is
  // what tells the two apart.
  EXPECT_GT(middle.b, 150);
  EXPECT_LT(middle.r, 120);
  EXPECT_EQ(middle.a, 255);
  // Red and yellow cubes are visible too, and the UI quad is in its corner (rows are
  // bottom-up, so y = 10 is near the bottom edge).
  int red = 0, yellow = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Color32 p = image.GetPixel(x, y);
      // Each comparison adds 0 or 1. The background fails both tests, through its green of 228 for
      // red and its blue of 214 for yellow.
      red += p.r > 150 && p.g < 120 && p.b < 130;
      yellow += p.r > 150 && p.g > 130 && p.b < 90;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(yellow, 100);
  const Color32 corner = image.GetPixel(10, 10);
  // The quad's channels of 20 add up to 60, under the limit of 90, while the background's add up
  // to 642.
  EXPECT_LT(corner.r + corner.g + corner.b, 3 * 30);
}

TEST_F(GlRenderDeviceTest, QualityLevelsChangeSamplesAndShadows) {
  // A copy, so that shadows and samples can be switched on below with the rest of the level
  // unchanged.
  QualityLevel level = QualitySettings::DefaultLevels().front();
  device->ApplyQuality(level);
  device->Render(Scene());
  EXPECT_EQ(device->MsaaSamples(), 1);
  EXPECT_EQ(device->Stats().shadowDrawCalls, 0);
  Texture2D flat;
  ASSERT_TRUE(device->ReadPixels(flat));

  level.shadows = true;
  level.msaaSamples = 4;
  device->ApplyQuality(level);
  device->Render(Scene());
  // The driver may grant another number of samples than the 4 asked for, so only more than one is
  // required.
  EXPECT_GT(device->MsaaSamples(), 1);
  // One instanced call draws all nine cubes into the shadow map.
  EXPECT_EQ(device->Stats().shadowDrawCalls, 1);
  Texture2D shadowed;
  ASSERT_TRUE(device->ReadPixels(shadowed));
  // Same scene, same lighting: only the cast shadows darken the picture.
  EXPECT_LT(Brightness(shadowed), Brightness(flat) - 1.0);
}

TEST_F(GlRenderDeviceTest, AFrameResolvesOnceWhateverItsListsAndNeverWithOneSample) {
  device->ApplyQuality(QualitySettings::DefaultLevels().back());
  device->Render(Scene());
  DrawList overlay = Scene();  // a second camera over the first
  // Clearing depth alone keeps the first list's colours under the second, so both belong to one
  // frame.
  overlay.clearFlags = ClearFlags::DepthOnly;
  device->Render(overlay);
  device->Present();
  EXPECT_GT(device->MsaaSamples(), 1);
  EXPECT_EQ(device->Stats().resolves, 1);
  Texture2D image;
  ASSERT_TRUE(device->ReadPixels(image));
  EXPECT_EQ(device->Stats().resolves, 1) << "the read-back finds the frame resolved";

  device->ApplyQuality(QualitySettings::DefaultLevels().front());
  device->Render(Scene());
  device->Present();
  ASSERT_TRUE(device->ReadPixels(image));
  EXPECT_EQ(device->Stats().resolves, 0) << "one sample draws straight into the output";
  EXPECT_GT(image.GetPixel(kOutput.x / 2, kOutput.y / 2).b, 150);
}

TEST_F(GlRenderDeviceTest, AWindowDeviceDrawsOneSampleStraightIntoTheWindowWithTheSamePixels) {
  std::string error;
  auto windowed = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = true}, &error);
  ASSERT_NE(windowed, nullptr) << error;
  const MeshId windowCube = windowed->CreateMesh(Mesh::RoundedBox({.size = glm::vec3(0.8f), .radius = 0.1f}));
  const MeshId windowGround = windowed->CreateMesh(Mesh::Plane({12, 12}));
  const auto sameScene = [&] {
    DrawList list = Scene();
    // Scene() has only two meshes, so whatever is not the cube is the ground.
    for (DrawItem& item : list.items) item.mesh = item.mesh == cube ? windowCube : windowGround;
    return list;
  };
  Texture2D offScreen, inWindow;
  // The braced list copies both levels, so they stay valid for the whole loop.
  for (const QualityLevel& level : {QualitySettings::DefaultLevels().front(), QualitySettings::DefaultLevels().back()}) {
    SCOPED_TRACE(level.name);
    device->ApplyQuality(level);
    device->Render(Scene());
    ASSERT_TRUE(device->ReadPixels(offScreen));
    windowed->ApplyQuality(level);
    windowed->Render(sameScene());
    windowed->Present();
    // This holds on the second pass too, so the counter covers one frame and not the device's
    // lifetime.
    EXPECT_EQ(windowed->Stats().presents, 1);
    // Read before the swap, as screenshots are.
    ASSERT_TRUE(windowed->ReadPixels(inWindow));
    // Several samples need a resolve and a lower scale needs enlarging, so both go through a
    // separate target first.
    EXPECT_EQ(windowed->DrawsIntoWindow(), level.msaaSamples <= 1 && level.renderScale >= 1.0f);
    EXPECT_EQ(windowed->MsaaSamples(), device->MsaaSamples());
    ASSERT_EQ(inWindow.Width(), offScreen.Width());
    ASSERT_EQ(inWindow.Height(), offScreen.Height());
    // The rasteriser may round a channel differently in another framebuffer, never more.
    EXPECT_TRUE(std::equal(offScreen.Pixels().begin(), offScreen.Pixels().end(), inWindow.Pixels().begin(),
                           [](int a, int b) { return std::abs(a - b) <= 1; }));
    // The swap comes last because the back buffer's contents are undefined after it.
    window->SwapBuffers();
  }
}

TEST_F(GlRenderDeviceTest, ALowerRenderScaleDrawsTheSamePictureInFewerPixels) {
  QualityLevel level = QualitySettings::DefaultLevels().front();
  level.renderScale = 0.5f;
  device->ApplyQuality(level);
  device->Render(Scene());
  Texture2D image;
  ASSERT_TRUE(device->ReadPixels(image));
  ASSERT_EQ(image.Width(), kOutput.x / 2);
  ASSERT_EQ(image.Height(), kOutput.y / 2);
  EXPECT_GT(image.GetPixel(image.Width() / 2, image.Height() / 2).b, 150) << "the centre cube";
  // Pixel (5, 5) at half scale is (10, 10) in output pixels, inside the quad, which spans x 4 to
  // 33 and y 4 to 23.
  const Color32 corner = image.GetPixel(5, 5);
  EXPECT_LT(corner.r + corner.g + corner.b, 3 * 30) << "the UI quad keeps its place in output pixels";
  // x = 20 here is 40 in output pixels, past the quad's edge at 34. Had the quad been drawn in
  // render pixels, it would still cover this point.
  const Color32 pastQuad = image.GetPixel(20, 5);
  EXPECT_GT(pastQuad.r + pastQuad.g + pastQuad.b, 3 * 60);
}

TEST_F(GlRenderDeviceTest, ACasterOutOfViewIsNotDrawnButStillCastsItsShadowIntoTheView) {
  QualityLevel level = QualitySettings::DefaultLevels().back();
  level.msaaSamples = 1;
  device->ApplyQuality(level);
  DrawList list = Scene();
  // The light travels left 1.5 for each 1 it falls. The pillar's top is at 2 + 0.4 * 5 = 4, which
  // is 4.4 above the ground, so its shadow runs 6.6 to the left, from x = 5.5 to about -1.1.
  list.light.direction = {-1.5f, -1.0f, 0.0f};
  // A pillar right of the view, whose shadow falls across the cubes.
  list.Add(cube, glm::scale(glm::translate(glm::mat4(1), {5.5f, 2.0f, 0.0f}), {0.6f, 5.0f, 0.6f}),
           Material("Pillar"));
  const auto draw = [&](const DrawList& frame) {
    device->Render(frame);
    device->Present();
    Texture2D image;
    EXPECT_TRUE(device->ReadPixels(image));
    return image;
  };
  const Texture2D drawn = draw(list);
  // Taken now because the next draw replaces the counters.
  const int items = device->Stats().items;
  // Only the flag changes. The item stays in the list, so the shadow pass can still use it while
  // the main pass leaves it out.
  list.items.back().inView = false;
  const Texture2D hidden = draw(list);
  EXPECT_EQ(device->Stats().items, items - 1);
  EXPECT_TRUE(std::equal(drawn.Pixels().begin(), drawn.Pixels().end(), hidden.Pixels().begin()));
  list.items.pop_back();
  const Texture2D without = draw(list);
  // Without this check the equal images above would also pass if the pillar cast no shadow at all.
  EXPECT_LT(Brightness(hidden), Brightness(without) - 1.0) << "the pillar's shadow is in the picture";
}

TEST_F(GlRenderDeviceTest, ShadowMapsDrawOnlyWhatMovedAndGiveThePictureOfEveryCasterDrawn) {
  QualityLevel level = QualitySettings::DefaultLevels().back();
  level.msaaSamples = 1;
  // The lambdas below capture this by reference, so everyCaster builds the new shape once it is
  // reassigned near the end.
  Mesh cubeShape = Mesh::RoundedBox({.size = glm::vec3(0.8f), .radius = 0.1f});
  const auto draw = [&](RenderDevice& target, const DrawList& list) {
    target.ApplyQuality(level);
    target.Render(list);
    target.Present();
    Texture2D image;
    EXPECT_TRUE(target.ReadPixels(image));
    return image;
  };
  // A device of its own draws every caster of the list: the picture each frame must show.
  const auto everyCaster = [&](const DrawList& list) {
    std::string error;
    // A new device has no shadow map from earlier frames, so nothing in its picture can come from
    // reuse.
    auto fresh = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = false}, &error);
    EXPECT_NE(fresh, nullptr) << error;
    const MeshId freshCube = fresh->CreateMesh(cubeShape);
    const MeshId freshGround = fresh->CreateMesh(Mesh::Plane({12, 12}));
    DrawList copy = list;
    for (DrawItem& item : copy.items) item.mesh = item.mesh == cube ? freshCube : freshGround;
    return draw(*fresh, copy);
  };
  const auto same = [](const Texture2D& a, const Texture2D& b) {
    return std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin(), b.Pixels().end());
  };
  // Items 1-9 are the cubes; the centre one (5) and a corner one (1) slide inside the others'
  // bounds, so the light's fit stays and the static map can serve; the centre one rising
  // above them widens the fit while it moves on a software renderer.
  const auto scene = [&](float centreX, float cornerZ, float rise) {
    // The offsets count from the scene at rest and do not add up from step to step.
    DrawList list = Scene();
    list.items[5].world = glm::translate(list.items[5].world, {centreX, rise, 0.0f});
    list.items[1].world = glm::translate(list.items[1].world, {0.0f, 0.0f, cornerZ});
    return list;
  };
  struct Step {
    const char* what;
    float centreX, cornerZ, rise;
    // The expected shadow counters: 9 drawn is a full redraw, 1 is the moving cube alone, and 0
    // drawn with 1 kept means the old map served as it was.
    int castersDrawn, kept;
    bool tightFit = true;  // the picture is then the one of every caster drawn at once
  };
  // Order matters, since each count depends on the frame before. Moving the centre from 0 to 0.3
  // costs 9 draws, going on to 0.6 costs 1, and staying at 0.6 costs none. When the corner starts
  // instead, the static map no longer suits and 9 are drawn again.
  const Step steps[] = {
      {"the first frame draws every caster", 0, 0, 0, 9, 0},
      {"at rest the map is kept", 0, 0, 0, 0, 1},
      {"the centre starts moving: the others become the static map", 0.3f, 0, 0, 9, 0},
      {"it goes on: only it is drawn, over the static map", 0.6f, 0, 0, 1, 0},
      {"it stops", 0.6f, 0, 0, 0, 1},
      {"the corner starts moving", 0.6f, 0.3f, 0, 9, 0},
      {"the corner goes on", 0.6f, 0.6f, 0, 1, 0},
      {"both go back", 0, 0, 0, 9, 0},
      {"the centre rises out of the fit, which widens: the static map is drawn anew in it", 0, 0, 0.6f, 9, 0, false},
      {"it goes on inside the wider fit", 0, 0, 0.7f, 1, 0, false},
      {"at rest the fit is tight again", 0, 0, 0.7f, 9, 0},
      {"and kept", 0, 0, 0.7f, 0, 1},
  };
  Texture2D first;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // With the two wide-fit steps left out, the next step sees the centre jump from 0 to 0.7,
    // which also takes 9 draws, so its expected count holds on both kinds of renderer.
    if (!step.tightFit && !device->SoftwareRenderer()) continue;  // a GPU keeps the tight fit
    const DrawList list = scene(step.centreX, step.cornerZ, step.rise);
    const Texture2D image = draw(*device, list);
    EXPECT_EQ(device->Stats().shadowCasters, step.castersDrawn);
    EXPECT_EQ(device->Stats().shadowMapsKept, step.kept);
    // A wider fit spreads the shadow map over more space and shifts shadow edges slightly, so an
    // exact match with the tightly fitted reference is asked for only here.
    if (step.tightFit) {
      EXPECT_TRUE(same(image, everyCaster(list)));
    }
    if (first.Empty()) first = image;
    // Equality is expected exactly when the offsets are all zero. "Both go back" must therefore
    // restore the first picture with no trace of the moves.
    EXPECT_EQ(same(image, first), step.centreX == 0 && step.cornerZ == 0 && step.rise == 0) << "a moved cube shows";
  }

  cubeShape = Mesh::RoundedBox({.size = glm::vec3(0.5f), .radius = 0.1f});
  // The id stays the same, so Scene() needs no change to draw the new shape.
  ASSERT_TRUE(device->UpdateMesh(cube, cubeShape));
  draw(*device, Scene());
  EXPECT_EQ(device->Stats().shadowCasters, 9) << "a new shape casts a new shadow";
  // The second frame is the one compared, because its fit is the tight one that a new device uses.
  const Texture2D image = draw(*device, Scene());
  EXPECT_EQ(device->Stats().shadowCasters, 9) << "in a fit made tight for it";
  EXPECT_TRUE(same(image, everyCaster(Scene())));
}

TEST_F(GlRenderDeviceTest, MediumOnASoftwareRendererSmoothsEdgesAfterTheSceneAndDrawsTheUiAsItIs) {
  if (!device->SoftwareRenderer()) GTEST_SKIP() << "multisampling stays on a hardware renderer";
  QualityLevel unfiltered = QualitySettings::DefaultLevels()[1];
  unfiltered.msaaSamples = 1;
  // The baseline has neither multisampling nor the filter, so differences from it come from the
  // filter alone.
  unfiltered.softwareEdgeFilter = false;
  device->ApplyQuality(unfiltered);
  device->Render(Scene());
  Texture2D plain;
  ASSERT_TRUE(device->ReadPixels(plain));

  Log::StartCapture();
  device->ApplyQuality(QualitySettings::DefaultLevels()[1]);
  // Applying the same level twice must not log the notice again.
  device->ApplyQuality(QualitySettings::DefaultLevels()[1]);
  EXPECT_EQ(Log::Count("smooths edges after the frame"), 1u) << "said once";
  Log::StopCapture();
  device->Render(Scene());
  device->Present();
  EXPECT_EQ(device->MsaaSamples(), 1);
  EXPECT_TRUE(device->EdgeFilterOn());
  EXPECT_EQ(device->Stats().resolves, 1) << "the filter is the frame's one resolve";
  Texture2D smoothed;
  ASSERT_TRUE(device->ReadPixels(smoothed));
  EXPECT_EQ(device->Stats().resolves, 1);

  int changed = 0;
  for (int y = 0; y < kOutput.y; ++y)
    for (int x = 0; x < kOutput.x; ++x) changed += !(plain.GetPixel(x, y) == smoothed.GetPixel(x, y));
  EXPECT_GT(changed, 100) << "the cubes' outlines are blended";
  // A tenth of 240 x 320 is 7680 pixels, so a filter that blurred the whole picture would go well
  // over.
  EXPECT_LT(changed, kOutput.x * kOutput.y / 10) << "flat areas keep their pixels";
  EXPECT_TRUE(plain.GetPixel(kOutput.x / 2, kOutput.y / 2) == smoothed.GetPixel(kOutput.x / 2, kOutput.y / 2));
  // The UI quad's edge pixels are exactly its colour and the background's: not filtered.
  for (const glm::ivec2 p : {glm::ivec2(4, 10), glm::ivec2(3, 10), glm::ivec2(33, 10), glm::ivec2(34, 10)})
    EXPECT_TRUE(plain.GetPixel(p.x, p.y) == smoothed.GetPixel(p.x, p.y)) << p.x << "," << p.y;
  // Blending with the background's red of 200 would raise this value above the quad's own 20.
  EXPECT_EQ(smoothed.GetPixel(4, 10).r, 20);
}

TEST_F(GlRenderDeviceTest, ScreenshotDecodesToTheFrameAndBadResourcesAreRefused) {
  Mesh broken = Mesh::Cube();
  // No vertex of a cube has index 1000, so the mesh must be refused before it is drawn.
  broken.indices.push_back(1000);
  EXPECT_EQ(device->CreateMesh(broken), MeshId::None);
  EXPECT_EQ(device->CreateTexture(Texture2D()), TextureId::None);

  DrawList list = Scene();
  list.items.push_back({.mesh = MeshId{999}});  // unknown meshes are skipped, not drawn
  device->Render(list);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "lotfill_gl_screenshot.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(*device, file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  Texture2D decoded, frame;
  ASSERT_TRUE(decoded.LoadImage(bytes, &error)) << error;
  ASSERT_TRUE(device->ReadPixels(frame));
  EXPECT_EQ(decoded.Width(), kOutput.x);
  // PNG is lossless, so the match is exact. It also covers row order: the frame is stored
  // bottom-up and PNG top row first, so saving and loading must undo each other's flip.
  EXPECT_TRUE(std::equal(frame.Pixels().begin(), frame.Pixels().end(), decoded.Pixels().begin()));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
