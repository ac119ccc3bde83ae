// The file writer: writes land in the order asked, a failure is logged on the main thread,
// and an engine that ends waits for what is still queued.
#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine::testing {
namespace {

// Queues writes on the World's FileWriter and reads the file back once Wait returns or the World
// is gone. Wait gives false when a queued write has failed, and a later Wait gives true again. A
// file that cannot be opened reads as an empty string here, so a missing file shows up as a
// mismatch.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(FileWriter, WritesLandInOrderAndFailuresAreLoggedOnTheMainThread) {
  World world;
  FileWriter& writer = *FileWriter::Current();
  const auto file = world.dataDir() / "a.txt";
  for (int i = 0; i < 20; ++i) writer.Write({.path = file, .bytes = std::to_string(i)});
  ASSERT_TRUE(writer.Wait());
  EXPECT_EQ(ReadAll(file), "19") << "the last asked is the last written";

  // Throws before the rename, so the new bytes never take the old file's place. The hook is static
  // and must be reset below, or later writes would fail too.
  AtomicFile::SetBeforeRenameHookForTesting([](const std::filesystem::path&) { throw std::runtime_error("full disk"); });
  writer.Write({.path = file, .bytes = "lost", .failureLevel = LogLevel::Error, .failurePrefix = "Test write: "});
  Log::ClearCapture();
  EXPECT_FALSE(writer.Wait());
  AtomicFile::SetBeforeRenameHookForTesting(nullptr);
  EXPECT_TRUE(Log::Contains("Test write: full disk"));
  EXPECT_EQ(ReadAll(file), "19") << "a failed write leaves the previous file";
  EXPECT_TRUE(writer.Wait()) << "the failure was reported once";
}

TEST(FileWriter, AnEngineThatEndsWaitsForTheQueuedWrites) {
  std::filesystem::path file;
  {
    World world;
    // Keeps the directory past the World's end so the file can be read; the test removes it
    // itself.
    world.KeepDataDir();
    file = world.dataDir() / "last.txt";
    for (int i = 0; i < 50; ++i) FileWriter::Current()->Write({.path = file, .bytes = std::string(4096, 'a' + i % 26)});
  }
  // The last write has i = 49, and 49 % 26 = 23 gives 4096 times 'x'.
  EXPECT_EQ(ReadAll(file), std::string(4096, 'a' + 49 % 26));
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace engine::testing
