// The warm-up's workers draw on hidden windows of their own while the window's device draws:
// the window's context is current again when it starts, its pictures are the same as without
// a warm-up, and the workers finish. Skipped when there is no display.
#include "engine/platform/sdl/GlWarmUp.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/platform/sdl/GlRenderDevice.hpp"

namespace engine {
namespace {

// Draws one lit cube and a UI quad at each default quality level three times on a single device:
// before a warm-up starts, while it may still be running, and after it is destroyed. The first
// picture is the reference that the other two must match. Window, device and draw list are made
// once and serve all levels, so each level also starts from what the previous warm-up left behind.
constexpr glm::ivec2 kOutput{160, 200};

TEST(GlWarmUp, WorkersDrawOnTheirOwnContextsWhileTheWindowsDeviceDrawsTheSamePicture) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
  const SdlWindowDef def{.title = "test", .size = kOutput, .hidden = true, .vsync = false};
  std::string error;
  auto window = SdlWindow::Create(def, &error);
  ASSERT_NE(window, nullptr) << error;
  auto device = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = false}, &error);
  ASSERT_NE(device, nullptr) << error;
  const MeshId cube = device->CreateMesh(Mesh::RoundedBox({.size = glm::vec3(0.8f), .radius = 0.1f}));
  DrawList list;
  list.view = glm::lookAt(glm::vec3(0, 3, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  list.projection = glm::perspective(glm::radians(45.0f), float(kOutput.x) / kOutput.y, 0.1f, 20.0f);
  list.Add(cube, glm::mat4(1.0f), Material("Paint", Color::FromBytes(255, 80, 90)));
  list.ui.push_back(UiQuadFromRect({.rect = {4, 4, 30, 20}, .color = Color::FromBytes(20, 20, 20)}));

  for (const QualityLevel& level : QualitySettings::DefaultLevels()) {
    SCOPED_TRACE(level.name);
    device->ApplyQuality(level);
    // An ASSERT inside a lambda returns from the lambda only, so a failed read marks the test as
    // failed but the remaining steps still run.
    const auto frame = [&](Texture2D& picture) {
      device->Render(list);
      ASSERT_TRUE(device->ReadPixels(picture));
      device->Present();
    };
    Texture2D alone, during, after;
    frame(alone);

    std::unique_ptr<GlWarmUp> warmUp = GlWarmUp::Start(level, def, *window);
    ASSERT_NE(warmUp, nullptr);
    frame(during);
    // Wait by polling with a deadline, so workers that hang fail the test after 30 seconds instead
    // of blocking it for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!warmUp->Done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(warmUp->Done());
    warmUp.reset();
    frame(after);

    EXPECT_TRUE(std::equal(alone.Pixels().begin(), alone.Pixels().end(), during.Pixels().begin()));
    EXPECT_TRUE(std::equal(alone.Pixels().begin(), alone.Pixels().end(), after.Pixels().begin()));
    // Two blank pictures would also compare equal, so fewer than half of the values may be zero.
    EXPECT_LT(std::count(alone.Pixels().begin(), alone.Pixels().end(), 0), static_cast<long>(alone.Pixels().size() / 2))
        << "the picture is drawn";
  }
}

}  // namespace
}  // namespace engine
