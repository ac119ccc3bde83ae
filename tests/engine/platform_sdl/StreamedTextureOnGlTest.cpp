// A texture streamed from a PNG by key, drawn by the OpenGL device in a hidden window: two
// loads share one decoded texture, so it gets one device copy, and the quad it covers reads
// back in the picture's colour. Skipped when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/TextureRegistry.hpp"
#include "engine/stream/AssetStreaming.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

constexpr glm::ivec2 kOutput{64, 64};
constexpr Color32 kMagenta{230, 40, 200, 255};

TEST(StreamedTextureOnGl, TwoLoadsShareOneDeviceCopyThatDrawsThePicture) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
  testing::World world;
  std::string error;
  auto window = SdlWindow::Create({.title = "test", .size = kOutput, .hidden = true, .vsync = false}, &error);
  ASSERT_NE(window, nullptr) << error;
  auto device = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = false}, &error);
  ASSERT_NE(device, nullptr) << error;

  const std::vector<std::uint8_t> png = Texture2D(8, 8, kMagenta).EncodeToPNG();
  std::ofstream(world.dataDir() / "swatch.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  AssetStreaming::Reset();
  AssetStreaming::SetCatalog(AssetCatalog::Parse(R"({"assets": [{"key": "Swatch", "location": "swatch.png", "type": "Texture"}]})",
                                                 "test", world.dataDir()));
  auto first = AssetStreaming::LoadAssetAsync<Texture2D>("Swatch");
  auto second = AssetStreaming::LoadAssetAsync<Texture2D>("Swatch");
  ASSERT_TRUE(world.StepUntil([&] { return first.IsDone() && second.IsDone(); }, 60));
  ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded) << first.FailureReason();

  TextureRegistry textures(*device);
  const TextureId id = textures.Add(first.Result());
  ASSERT_NE(id, TextureId::None);
  EXPECT_EQ(textures.Add(second.Result()), id);
  EXPECT_EQ(textures.size(), 1u);

  DrawList list;
  list.backgroundColor = Color::FromBytes(20, 20, 20);
  list.ui.push_back(UiQuadFromRect({.rect = {16, 16, 32, 32}, .texture = id}));
  device->Render(list);
  Texture2D frame;
  ASSERT_TRUE(device->ReadPixels(frame));
  const Color32 middle = frame.GetPixel(32, 32);
  EXPECT_NEAR(middle.r, kMagenta.r, 3);
  EXPECT_NEAR(middle.g, kMagenta.g, 3);
  EXPECT_NEAR(middle.b, kMagenta.b, 3);
  EXPECT_LT(frame.GetPixel(4, 4).r, 40) << "only the quad is drawn";
  AssetStreaming::Reset();
}

}  // namespace
}  // namespace engine
