// Static renderers merged by material draw the same pixels on the OpenGL device as when
// each is drawn on its own, at every quality (shadows included), and again after one of
// them moves. Marks lie in the lot's top plane, so a change in drawing order would show in
// the pixels they tie with it; the board lies away from the world's origin, where a merged
// mesh's own origin is.
// Skipped without a display.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

constexpr glm::ivec2 kOutput{240, 320};

// Counts pixels, not channels: `i` steps over four bytes at a time and the break leaves at the
// first difference, so a pixel that differs in red and blue adds 1. The loop runs over the size of
// `a`, so both images must have the same size, as two reads from one device do here.
int DifferingPixels(const Texture2D& a, const Texture2D& b) {
  int differing = 0;
  for (std::size_t i = 0; i < a.Pixels().size(); i += 4)
    for (std::size_t c = 0; c < 4; ++c)
      if (a.Pixels()[i + c] != b.Pixels()[i + c]) {
        ++differing;
        break;
      }
  return differing;
}

TEST(StaticBatchesOnGlTest, MergedRenderersDrawTheSamePixelsAtEveryQualityAndAfterAMove) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
  std::string error;
  auto window = SdlWindow::Create({.title = "test", .size = kOutput, .hidden = true, .vsync = false}, &error);
  ASSERT_NE(window, nullptr) << error;
  auto device = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = false}, &error);
  ASSERT_NE(device, nullptr) << error;
  testing::World world;
  RenderSystem& render = RenderSystem::Instance();
  render.SetDevice(device.get());

  auto* camera = GameObject::Create("camera");
  const Vector3 board{0, 0, -4};
  camera->transform().SetPosition(board + Vector3(0.3f, 7, -6));
  camera->transform().LookAt(board);
  camera->AddComponent<Camera>();
  GameObject::Create("sun")->AddComponent<Light>()->transform().SetRotation(Euler(52.0f, 150.0f, 0.0f));

  // Positions are given relative to the board and shifted here, which keeps the whole scene off
  // the world's origin.
  auto place = [&board](const std::shared_ptr<const Mesh>& mesh, const Vector3& at, Color color, bool castShadows) {
    auto* renderer = GameObject::Create("piece")->AddComponent<MeshRenderer>();
    renderer->transform().SetPosition(at + board);
    renderer->SetMesh(mesh);
    // Each piece gets a Material object of its own, even where the colour is the same. Merging
    // therefore has to go by what the material holds, not by which object it is.
    renderer->SetSharedMaterial(std::make_shared<Material>("m", color));
    renderer->castShadows = castShadows;
    return renderer;
  };
  // Its top is at y = -0.1 + 0.2 / 2 = 0, the height at which the marks are placed. It is not put
  // into `pieces`, so frame() leaves its isStatic alone.
  place(std::make_shared<const Mesh>(Mesh::Box({7.0f, 0.2f, 7.0f})), {0, -0.1f, 0}, Color::FromBytes(228, 233, 242), false);
  std::vector<MeshRenderer*> pieces;
  const auto tile = std::make_shared<const Mesh>(Mesh::RoundedBox({.size = {0.96f, 0.1f, 0.96f}, .radius = 0.03f}));
  const auto wall = std::make_shared<const Mesh>(Mesh::Box({0.9f, 0.6f, 0.12f}));
  for (int x = -3; x < 3; ++x)
    for (int z = -3; z < 3; ++z)
      pieces.push_back(place(tile, {x + 0.5f, 0.05f, z + 0.5f}, Color::FromBytes(104, 114, 138), false));
  const auto mark = std::make_shared<const Mesh>(Mesh::Plane({0.8f, 0.3f}));
  for (int x = -3; x < 3; ++x) pieces.push_back(place(mark, {x + 0.5f, 0.0f, -3.25f}, Color::FromBytes(40, 44, 60), false));
  // Gives two walls, at x = -1.5 and x = 0.5. They cast shadows, so merged casters are compared
  // too.
  for (int x = -2; x < 2; x += 2) pieces.push_back(place(wall, {x + 0.5f, 0.4f, 1.0f}, Color::FromBytes(240, 82, 79), true));
  place(std::make_shared<const Mesh>(Mesh::Cube()), {0.5f, 0.6f, -0.5f}, Color::FromBytes(60, 150, 255), true);

  // Draws the same scene with the pieces static or not, then reads the item count and the pixels
  // of that very step.
  auto frame = [&](bool isStatic, int& items) {
    for (MeshRenderer* piece : pieces) piece->isStatic = isStatic;
    world.Step();
    items = render.FrameStats().items;
    Texture2D image;
    EXPECT_TRUE(device->ReadPixels(image));
    return image;
  };
  for (const char* quality : {"Low", "Medium", "High"}) {
    SCOPED_TRACE(quality);
    ASSERT_TRUE(render.quality().Choose(quality));
    int alone = 0, merged = 0;
    const Texture2D expected = frame(false, alone);
    EXPECT_EQ(DifferingPixels(frame(true, merged), expected), 0);
    // 36 tiles, 6 marks and 2 walls make 44 pieces; the lot and the cube bring the items to 46.
    EXPECT_EQ(alone, static_cast<int>(pieces.size()) + 2);
    // Tiles, marks and walls become one item each, beside the lot and the cube.
    EXPECT_EQ(merged, 5);
  }
  // Moves the second wall while the pieces are still static from the last frame, so a merged mesh
  // that kept the old position would show.
  pieces.back()->transform().SetPosition(board + Vector3(1.5f, 0.4f, 0.5f));
  int items = 0;
  // The merged frame comes first this time, with no separately drawn frame between the move and it
  // that could refresh the merge.
  const Texture2D moved = frame(true, items);
  EXPECT_EQ(DifferingPixels(moved, frame(false, items)), 0);
  // The render system holds a plain pointer to the device, which is destroyed when this test
  // returns.
  render.SetDevice(nullptr);
}

}  // namespace
}  // namespace engine
