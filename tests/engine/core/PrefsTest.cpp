// Stored preferences: persistence across runs, atomic replacement, unreadable files.
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::testing {
namespace {

// Each test changes preferences through the static Prefs calls and then makes them be read again,
// by a second World on the same directory or by Reload. The checks therefore see what reached
// prefs.json, not what was still held in memory.
TEST(Prefs, ValuesSurviveARestartWithTheirTypes) {
  std::filesystem::path dir;
  {
    World first;
    // The directory has to outlast this World, because the second one opens it again after the
    // inner scope ends.
    first.KeepDataDir();
    dir = first.dataDir();
    Prefs::SetString("name", "Lotfill");
    Prefs::SetInt("level", 12);
    Prefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(Prefs::Save());
  }
  World second({.dataDir = dir});
  EXPECT_EQ(Prefs::GetString("name"), "Lotfill");
  EXPECT_EQ(Prefs::GetInt("level"), 12);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Prefs::GetInt("name", -1), -1) << "a string is not read as a number";
  Prefs::DeleteKey("level");
  EXPECT_FALSE(Prefs::HasKey("level"));
}

TEST(Prefs, CrashBetweenWriteAndRenameKeepsThePreviousFile) {
  World world;
  Prefs::SetInt("level", 1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("level", 2);
  // Save turns the exception into a false result and a log line ending in its text, "crash".
  AtomicFile::SetBeforeRenameHookForTesting([](const std::filesystem::path&) { throw std::runtime_error("crash"); });
  EXPECT_FALSE(Prefs::Save());
  // The hook is set through a static call, so it is cleared before another save can run into it.
  AtomicFile::SetBeforeRenameHookForTesting(nullptr);
  EXPECT_TRUE(Log::Contains("Preferences could not be saved: crash"));
  // Drops the unsaved 2 and reads the file, which still holds the 1 from the first save.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("level"), 1);
}

TEST(Prefs, UnreadableFileIsReportedAndKeptAside) {
  World world;
  const auto path = world.dataDir() / "prefs.json";
  std::ofstream(path) << "{ not json";
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("anything"));
  EXPECT_TRUE(Log::Contains("prefs.json"));
  EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "prefs.json.unreadable"));
}

}  // namespace
}  // namespace engine::testing
