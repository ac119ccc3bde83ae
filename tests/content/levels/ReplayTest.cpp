// Every shipped level's solution wins at 20, 30, 60 and 144 frames per second, and leaves
// every vehicle on the same cells whatever the frame rate.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"

#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Called while the tests are being registered, before one of them runs, because each path becomes
// a test of its own. The list must be readable by then.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> names;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) {
    names.push_back(file.string());
  }
  return names;
}

class ShippedReplay : public ::testing::TestWithParam<std::string> {};

// Each frame rate gets a fresh world, so nothing carries over between the runs. The first run, at
// 20 frames per second, sets the reference board, and the other three must match its text exactly.
TEST_P(ShippedReplay, WinsWithTheSameFinalCellsAtEveryFrameRate) {
  const std::filesystem::path file = GetParam();
  const content::LevelFile level = content::LevelFile::Read(file);
  const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
  std::string reference;
  for (const double fps : {20.0, 30.0, 60.0, 144.0}) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    engine::testing::World world(engine::testing::WorldOptions{.fps = fps, .dataDir = {}});
    const content::LevelRunResult result = content::PlayLevel(level, replay, [&] { world.Step(); });
    EXPECT_TRUE(result.won) << content::ResultLine(result) << "\n" << result.error << "\n" << result.board;
    EXPECT_EQ(result.progress, 1.0f);
    // An empty reference marks the first run.
    if (reference.empty()) {
      reference = result.board;
    } else {
      EXPECT_EQ(result.board, reference);
    }
  }
}

// The test's name comes from the file name: 012.json runs as Level012. File names therefore have
// to be unique and free of characters that a test name cannot hold.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedReplay, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) {
                           return "Level" + std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
