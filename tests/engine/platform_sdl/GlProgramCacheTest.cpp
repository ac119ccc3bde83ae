// The program binary cache with a real driver in a hidden window: a second device loads its
// programs from the entries the first one saved and draws the same pixels; a truncated,
// corrupt, foreign or garbage entry is passed over with a log line and the program is
// compiled, drawing the same pixels again. Skipped without a display or when the driver
// offers no program binary format.
#include "engine/platform/sdl/GlProgramCache.hpp"
#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/platform/sdl/GlShaderSources.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {
namespace {

constexpr glm::ivec2 kOutput{120, 160};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Flip(std::string bytes, std::size_t at) {
  bytes.replace(at, 1, 1, static_cast<char>(bytes.at(at) ^ 0x5a));
  return bytes;
}

class GlProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
    std::string error;
    window = SdlWindow::Create({.title = "test", .size = kOutput, .hidden = true, .vsync = false}, &error);
    ASSERT_NE(window, nullptr) << error;
    if (!GlProgramCache(directory).enabled()) GTEST_SKIP() << "the driver offers no program binary format";
    std::filesystem::remove_all(directory);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    std::filesystem::remove_all(directory);
  }

  // A frame of a lit cube and a UI quad from a new device on the cache; its programs
  // loaded from the cache in `fromCache`.
  Texture2D Draw(int& fromCache) {
    std::string error;
    auto device = GlRenderDevice::Create({.outputSize = kOutput, .presentToWindow = false, .programCache = directory},
                                         &error);
    EXPECT_NE(device, nullptr) << error;
    Texture2D image;
    if (!device) return image;
    const MeshId cube = device->CreateMesh(Mesh::RoundedBox({.size = glm::vec3(1.0f), .radius = 0.1f}));
    DrawList list;
    list.view = glm::lookAt(glm::vec3(0, 3, 3), glm::vec3(0), glm::vec3(0, 1, 0));
    list.projection = glm::perspective(glm::radians(45.0f), float(kOutput.x) / kOutput.y, 0.1f, 20.0f);
    list.backgroundColor = Color::FromBytes(200, 228, 214);
    list.Add(cube, glm::mat4(1.0f), Material("Paint", Color::FromBytes(255, 80, 90)));
    list.ui.push_back(UiQuadFromRect({.rect = {4, 4, 30, 20}, .color = Color::FromBytes(20, 60, 200)}));
    device->ApplyQuality(QualitySettings::DefaultLevels().front());
    device->Render(list);
    device->Present();  // saves what was compiled
    EXPECT_TRUE(device->ReadPixels(image));
    fromCache = device->ProgramsFromCache();
    return image;
  }

  std::filesystem::path LitEntry() const {
    const glsl::LitSources low = glsl::LitProgram(0, false, false);
    return GlProgramCache(directory).EntryPath(low.name, low.vertex, low.fragment);
  }

  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("lotfill-program-cache-" + std::to_string(::getpid()));
  std::unique_ptr<SdlWindow> window;
};

TEST_F(GlProgramCacheTest, ASecondDeviceLoadsTheSavedProgramsAndDrawsTheSamePixels) {
  int fromCache = -1;
  const Texture2D compiled = Draw(fromCache);
  EXPECT_EQ(fromCache, 0);
  ASSERT_TRUE(std::filesystem::exists(LitEntry()));

  const Texture2D loaded = Draw(fromCache);
  EXPECT_EQ(fromCache, 2) << "lit and ui";
  ASSERT_FALSE(compiled.Empty());
  EXPECT_TRUE(std::equal(compiled.Pixels().begin(), compiled.Pixels().end(), loaded.Pixels().begin(),
                         loaded.Pixels().end()));
}

TEST_F(GlProgramCacheTest, ABadEntryIsPassedOverWithALogLineAndTheProgramCompiled) {
  int fromCache = -1;
  const Texture2D reference = Draw(fromCache);
  const std::string good = ReadFile(LitEntry());
  ASSERT_GT(good.size(), 64u);
  struct Case {
    const char* name;
    std::function<std::string(std::string)> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() - 10); }, "truncated"},
      {"a flipped byte in the binary", [](std::string bytes) { return Flip(bytes, bytes.size() - 5); }, "corrupt"},
      // Past the magic and the key's length: the vendor's name.
      {"another driver's", [](std::string bytes) { return Flip(bytes, 14); }, "other sources or another driver"},
      {"garbage", [](std::string) { return std::string("not a cache entry at all"); }, "not a program cache entry"},
      {"empty", [](std::string) { return std::string(); }, "not a program cache entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(LitEntry(), c.spoil(good));
    Log::ClearCapture();
    const Texture2D drawn = Draw(fromCache);
    EXPECT_EQ(fromCache, 1) << "ui from the cache, lit compiled";
    EXPECT_EQ(Log::Count(c.logged), 1u) << "one line names the problem";
    EXPECT_TRUE(std::equal(reference.Pixels().begin(), reference.Pixels().end(), drawn.Pixels().begin(),
                           drawn.Pixels().end()));
    EXPECT_EQ(ReadFile(LitEntry()), good) << "the compiled program's entry replaces the bad one";
  }
}

}  // namespace
}  // namespace engine
