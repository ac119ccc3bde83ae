// The rotating log file: lines reach it at once with their level, it never grows past its
// limit (one older file kept), and a file that cannot be opened is an error, not a crash.
#include "engine/core/Log.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine::testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFile, LinesArriveAtOnceAndTheFilesStayWithinTheirLimit) {
  World world;
  const auto file = world.dataDir() / "logs" / "game.log";
  std::string error;
  ASSERT_TRUE(Log::OpenFile(file, 4096, 1, error)) << error;
  Log::Warning("first line {}", 1);
  EXPECT_NE(ReadAll(file).find("[warning] first line 1"), std::string::npos) << "flushed before the next line";

  for (int i = 0; i < 500; ++i) Log::Info("line {} of a long run", i);
  Log::CloseFile();
  EXPECT_LE(std::filesystem::file_size(file), 4096u);
  EXPECT_LE(std::filesystem::file_size(world.dataDir() / "logs" / "game.1.log"), 4096u);
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "logs" / "game.2.log"));
  EXPECT_NE(ReadAll(file).find("line 499 of a long run"), std::string::npos);
}

TEST(LogFile, AFileThatCannotBeOpenedIsReportedAndTheConsoleGoesOn) {
  World world;
  const auto blocker = world.dataDir() / "not-a-folder";
  std::ofstream(blocker) << "x";
  std::string error;
  EXPECT_FALSE(Log::OpenFile(blocker / "game.log", 4096, 1, error));
  EXPECT_FALSE(error.empty());
  Log::Info("still logging");
  EXPECT_TRUE(Log::Contains("still logging"));
}

}  // namespace
}  // namespace engine::testing
