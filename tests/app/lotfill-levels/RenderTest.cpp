// The level preview through the real renderer: a PNG of the board, and the colour-blind
// mode's roof symbols visible in it (the same frame without them differs only there).
#include "engine/render/Texture2D.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

engine::Texture2D Render(const std::string& level, const std::string& extra, const fs::path& png) {
  const std::string command = std::string(LOTFILL_LEVELS_EXECUTABLE) + " render " + level + " --png " + png.string() +
                              " --frames 90 " + extra + " > /dev/null 2>&1";
  engine::Texture2D image;
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "failed: " << command;
    return image;
  }
  std::ifstream file(png, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  std::string error;
  EXPECT_TRUE(image.LoadImage(bytes, &error)) << error;
  fs::remove(png);
  return image;
}

int DifferentPixels(const engine::Texture2D& a, const engine::Texture2D& b) {
  int count = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const auto p = a.GetPixel(x, y);
      const auto q = b.GetPixel(x, y);
      count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  }
  return count;
}

TEST(Render, ColourBlindModeDrawsASymbolOnEveryRoof) {
  const std::string level = std::string(LOTFILL_SOURCE_DIR) + "/content/levels/024.json";
  const fs::path dir = fs::temp_directory_path();
  const std::string id = std::to_string(::getpid());
  const engine::Texture2D plain = Render(level, "", dir / ("plain-" + id + ".png"));
  const engine::Texture2D again = Render(level, "", dir / ("again-" + id + ".png"));
  const engine::Texture2D marked = Render(level, "--colour-blind", dir / ("marked-" + id + ".png"));
  ASSERT_GT(plain.Width(), 0);
  ASSERT_EQ(marked.Width(), plain.Width());
  EXPECT_EQ(DifferentPixels(plain, again), 0) << "the preview is not the same twice";
  // 20-odd visible roofs, each badge a few hundred pixels.
  const int marks = DifferentPixels(plain, marked);
  EXPECT_GT(marks, 3000);
  // None of it in the screen's upper half (rows count from the bottom): the symbols ride on
  // the queued vehicles' roofs, and nothing else changes.
  int top = 0;
  for (int y = plain.Height() / 2; y < plain.Height(); ++y) {
    for (int x = 0; x < plain.Width(); ++x) {
      const auto p = plain.GetPixel(x, y);
      const auto q = marked.GetPixel(x, y);
      top += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  }
  EXPECT_EQ(top, 0);
}

}  // namespace
