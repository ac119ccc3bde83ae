// Whether a start warms the first frame's shaders up: the driver's shader cache found from the
// environment (off, missing, present, made anew, moved) against the record a first frame left
// (missing, unreadable, stale, matching). Real files in a temporary directory; no display.
#include "engine/platform/sdl/ShaderWarmUpRecord.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/AtomicFile.hpp"
#include "engine/platform/sdl/DriverShaderCache.hpp"

namespace engine {
namespace {

using Env = std::map<std::string, std::string>;

// Hands the map to DriverShaderCache::Find in the shape of getenv: a name that is absent gives
// nullptr, while a name set to "" gives an empty string, so the table below can tell the two
// apart. The pointers lead into the strings of `env`, which therefore has to live until the call
// returns; a temporary such as Find({}) does.
DriverShaderCache Find(const Env& env) {
  return DriverShaderCache::Find([&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

// File times come from a clock that ticks every few milliseconds: a file or directory made
// again within one tick may get back its inode and its birth time as well.
void NextFileTimeTick() { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }

// Gives each test its own directory, named after the test, so one test's cache and record are not
// found by another.
class ShaderWarmUpRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("lotfill_warmup_record_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that stopped before TearDown may have left a cache or a record here, and either would
    // change what the test decides.
    std::filesystem::remove_all(root);
    // Only "data" is made. Cache directories are left to the tests, because a missing one is
    // itself a case.
    std::filesystem::create_directories(root / "data");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // A cache as the driver leaves it: its directory and index.
  void MakeCache(const std::filesystem::path& base) {
    // Both parts are needed: a directory without its index counts as Missing. Each stream is a
    // temporary that closes at the end of its statement, so the index is on disk before the next
    // Find.
    std::filesystem::create_directories(base / "mesa_shader_cache");
    std::ofstream(base / "mesa_shader_cache" / "index") << "index";
  }
  std::filesystem::path RecordPath() const { return root / "data" / "ShaderWarmUp.json"; }

  std::filesystem::path root;
  QualityLevel low = QualitySettings::DefaultLevels().front();
  // Holds line breaks on purpose of the one-line check further down: they must not reach the
  // decision's log text.
  const std::string driver = "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits)\n4.5 (Core Profile) Mesa 22.3.6";
};

// Goes through the variables by rank. MESA_SHADER_CACHE_DIR wins over both XDG_CACHE_HOME and
// MESA_GLSL_CACHE_DIR, and an empty XDG_CACHE_HOME counts as unset. "true", "1" and "YES" switch
// the cache off; "false", "0" and "perhaps" do not. A MESA_SHADER_CACHE_DISABLE of "false" also
// overrides a MESA_GLSL_CACHE_DISABLE of "true".
TEST_F(ShaderWarmUpRecordTest, TheCacheIsFoundWhereTheDriverKeepsItAndIsOffWhenItsSwitchSaysSo) {
  const std::string fallback = "/home/player/.cache/mesa_shader_cache";
  // The rows expect either Missing or Off, so they rely on paths such as /m and /xdg having no
  // cache on the machine that runs the test.
  const struct {
    Env env;
    DriverShaderCache::State state;
    // Empty for the Off rows: a cache that is switched off reports no directory.
    std::string directory;
  } cases[] = {
      {{{"HOME", "/home/player"}}, DriverShaderCache::State::Missing, fallback},
      {{{"HOME", "/home/player"}, {"XDG_CACHE_HOME", "/xdg"}}, DriverShaderCache::State::Missing,
       "/xdg/mesa_shader_cache"},
      {{{"HOME", "/h"}, {"XDG_CACHE_HOME", "/xdg"}, {"MESA_SHADER_CACHE_DIR", "/m"}},
       DriverShaderCache::State::Missing, "/m/mesa_shader_cache"},
      {{{"HOME", "/h"}, {"MESA_GLSL_CACHE_DIR", "/old"}}, DriverShaderCache::State::Missing,
       "/old/mesa_shader_cache"},
      {{{"HOME", "/h"}, {"MESA_SHADER_CACHE_DIR", "/m"}, {"MESA_GLSL_CACHE_DIR", "/old"}},
       DriverShaderCache::State::Missing, "/m/mesa_shader_cache"},
      {{{"HOME", "/home/player"}, {"XDG_CACHE_HOME", ""}}, DriverShaderCache::State::Missing, fallback},
      {{{"HOME", "/h"}, {"MESA_SHADER_CACHE_DISABLE", "true"}}, DriverShaderCache::State::Off, ""},
      {{{"HOME", "/h"}, {"MESA_SHADER_CACHE_DISABLE", "1"}}, DriverShaderCache::State::Off, ""},
      {{{"HOME", "/h"}, {"MESA_SHADER_CACHE_DISABLE", "YES"}}, DriverShaderCache::State::Off, ""},
      {{{"HOME", "/h"}, {"MESA_GLSL_CACHE_DISABLE", "true"}}, DriverShaderCache::State::Off, ""},
      {{{"HOME", "/home/player"}, {"MESA_SHADER_CACHE_DISABLE", "false"}, {"MESA_GLSL_CACHE_DISABLE", "true"}},
       DriverShaderCache::State::Missing, fallback},
      {{{"HOME", "/home/player"}, {"MESA_SHADER_CACHE_DISABLE", "0"}}, DriverShaderCache::State::Missing, fallback},
      {{{"HOME", "/home/player"}, {"MESA_SHADER_CACHE_DISABLE", "perhaps"}}, DriverShaderCache::State::Missing,
       fallback},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.env) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace);
    const DriverShaderCache cache = Find(c.env);
    EXPECT_EQ(cache.state, c.state);
    EXPECT_EQ(cache.directory, std::filesystem::path(c.directory));
    // Identity belongs to a cache that is present, and no row has one.
    EXPECT_TRUE(cache.identity.empty());
  }

  // Without HOME the user's home comes from the password database.
  EXPECT_EQ(Find({}).directory.filename(), "mesa_shader_cache");
  // The real home differs between machines, so only the last path part and the presence of
  // something before it can be checked.
  EXPECT_FALSE(Find({}).directory.parent_path().empty());
}

// The identity has to stay the same while the cache is untouched and change when its contents
// start over, even at the same path. That is what lets a kept record notice a cleared cache.
TEST_F(ShaderWarmUpRecordTest, ACacheClearedOrMadeElsewhereHasAnotherIdentity) {
  const Env env{{"MESA_SHADER_CACHE_DIR", (root / "cache").string()}};
  std::filesystem::create_directories(root / "cache" / "mesa_shader_cache");
  EXPECT_EQ(Find(env).state, DriverShaderCache::State::Missing) << "a directory without its index";
  MakeCache(root / "cache");
  const DriverShaderCache first = Find(env);
  ASSERT_EQ(first.state, DriverShaderCache::State::Present);
  EXPECT_FALSE(first.identity.empty());
  // Without this check the inequalities below would also pass for an identity that changes at
  // every call.
  EXPECT_EQ(Find(env).identity, first.identity);

  // The directory itself stays and only the index is replaced, with the same text. The identity
  // must therefore depend on more than the path, the directory or the index's contents.
  std::filesystem::remove(root / "cache" / "mesa_shader_cache" / "index");
  NextFileTimeTick();
  std::ofstream(root / "cache" / "mesa_shader_cache" / "index") << "index";
  EXPECT_NE(Find(env).identity, first.identity) << "cleared file by file";

  // Read again after the index was replaced, so the last check compares with the cache as it was
  // just before its removal.
  const std::string second = Find(env).identity;
  std::filesystem::remove_all(root / "cache");
  NextFileTimeTick();
  MakeCache(root / "cache");
  EXPECT_NE(Find(env).identity, second) << "removed and made again";
}

// Each row puts one kind of record on disk, finds the cache through one environment and checks the
// decision. A cache that is off settles the matter before the record counts: even a malformed
// record brings no warm-up there.
TEST_F(ShaderWarmUpRecordTest, OnlyAMatchingRecordOfAPresentCacheSkipsTheWarmUp) {
  const Env warm{{"MESA_SHADER_CACHE_DIR", (root / "cache").string()}};
  const Env moved{{"MESA_SHADER_CACHE_DIR", (root / "elsewhere").string()}};
  const Env off{{"MESA_SHADER_CACHE_DIR", (root / "cache").string()}, {"MESA_SHADER_CACHE_DISABLE", "true"}};
  MakeCache(root / "cache");
  // The second cache is made as well, so that the "cache moved" row finds a present cache and
  // warms up because of its place, not because it is missing.
  MakeCache(root / "elsewhere");
  // Taken after MakeCache, so that the record carries the identity of a present cache. It is what
  // an earlier start with this driver and quality would have left.
  const ShaderWarmUpRecord kept = ShaderWarmUpRecord::For(driver, low, Find(warm));
  QualityLevel medium = QualitySettings::DefaultLevels()[1];

  enum class Stored { Missing, Kept, Malformed, NotAnObject, NoField, WrongType, Directory, OtherDriver, OtherQuality };
  const struct {
    const char* name;
    Stored stored;
    const Env* env;
    bool warmUp;
    // A part of the expected log text. It ties each row to its own reason, so a warm-up decided
    // for another reason fails the row.
    const char* why;
  } cases[] = {
      {"first start", Stored::Missing, &warm, true, "no record"},
      {"a later start", Stored::Kept, &warm, false, "holds the first frame's shaders"},
      {"cache moved", Stored::Kept, &moved, true, "elsewhere"},
      {"cache off, no record", Stored::Missing, &off, false, "keeps no shader cache"},
      {"cache off, record kept", Stored::Kept, &off, false, "keeps no shader cache"},
      {"cache off, record malformed", Stored::Malformed, &off, false, "keeps no shader cache"},
      {"malformed", Stored::Malformed, &warm, true, "is malformed"},
      {"not an object", Stored::NotAnObject, &warm, true, "is malformed"},
      {"a field missing", Stored::NoField, &warm, true, "no text \"cacheIdentity\""},
      {"a field of another type", Stored::WrongType, &warm, true, "no text \"quality\""},
      {"a directory in its place", Stored::Directory, &warm, true, "ShaderWarmUp.json"},
      {"another driver build", Stored::OtherDriver, &warm, true, "the driver changed"},
      {"another quality", Stored::OtherQuality, &warm, true, "the quality changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the row before left. One row puts a directory at this path, and remove_all takes
    // a file, a directory or nothing at all.
    std::filesystem::remove_all(RecordPath());
    // A copy, because some cases alter it and `kept` must stay as it is for later rows.
    ShaderWarmUpRecord record = kept;
    switch (c.stored) {
      case Stored::Missing: break;
      case Stored::Kept: SaveShaderWarmUpRecord(RecordPath(), record); break;
      // The text breaks off inside a string, as a half-written file would.
      case Stored::Malformed: AtomicFile::Write(RecordPath(), "{\"driver\": \"Mesa"); break;
      case Stored::NotAnObject: AtomicFile::Write(RecordPath(), "[1, 2]"); break;
      // Valid JSON with four of the five text fields; the log has to name the one that is absent,
      // "cacheIdentity".
      case Stored::NoField:
        AtomicFile::Write(RecordPath(),
                          R"({"driver": "d", "shaders": "s", "quality": "q", "cacheDirectory": "c"})");
        break;
      case Stored::WrongType:
        // All five fields are there, but "quality" is a number, so a check for presence alone
        // would let it pass.
        AtomicFile::Write(RecordPath(), R"({"driver": "d", "shaders": "s", "quality": 3, "cacheDirectory": "c",
                                            "cacheIdentity": "i"})");
        break;
      case Stored::Directory: std::filesystem::create_directories(RecordPath()); break;
      case Stored::OtherDriver:
        // Changes the driver text alone; the directory and identity still match the cache, so only
        // the driver can be the reason.
        record.driver += "-1";
        SaveShaderWarmUpRecord(RecordPath(), record);
        break;
      case Stored::OtherQuality:
        record = ShaderWarmUpRecord::For(driver, medium, Find(warm));
        SaveShaderWarmUpRecord(RecordPath(), record);
        break;
    }
    const DriverShaderCache cache = Find(*c.env);
    // The record to compare with is made from the cache just found. In the "cache moved" row it
    // names the other directory while the stored one still names the first.
    const ShaderWarmUpDecision decision = DecideShaderWarmUp(
        cache, ShaderWarmUpRecord::For(driver, low, cache), StoredShaderWarmUpRecord::Load(RecordPath()));
    EXPECT_EQ(decision.warmUp, c.warmUp) << decision.log;
    // The two flags go together in each row: no record is written when the stored one matches or
    // when the cache is off.
    EXPECT_EQ(decision.keepRecord, c.warmUp) << "a start that warms up leaves a record";
    EXPECT_NE(decision.log.find(c.why), std::string::npos) << decision.log;
    EXPECT_EQ(decision.log.find('\n'), std::string::npos) << "one line";
  }

  // The cache cleared and made again under the kept record.
  SaveShaderWarmUpRecord(RecordPath(), kept);
  // The record lies under "data" and survives this, so it now describes a cache that no longer
  // exists at a path that is in use again.
  std::filesystem::remove_all(root / "cache");
  NextFileTimeTick();
  MakeCache(root / "cache");
  const DriverShaderCache anew = Find(warm);
  const ShaderWarmUpDecision decision =
      DecideShaderWarmUp(anew, ShaderWarmUpRecord::For(driver, low, anew), StoredShaderWarmUpRecord::Load(RecordPath()));
  EXPECT_TRUE(decision.warmUp);
  // Driver, quality and directory all match here; only the identity differs, and the log has its
  // own words for that.
  EXPECT_NE(decision.log.find("made anew"), std::string::npos) << decision.log;
}

TEST_F(ShaderWarmUpRecordTest, ARecordReadsBackAsItWasSavedIntoADirectoryNotMadeYet) {
  MakeCache(root / "cache");
  const ShaderWarmUpRecord record =
      ShaderWarmUpRecord::For(driver, low, Find({{"MESA_SHADER_CACHE_DIR", (root / "cache").string()}}));
  // SetUp makes "data" but not "ProgramCache", so the save has to create the parent directory
  // itself.
  const std::filesystem::path path = root / "data" / "ProgramCache" / "ShaderWarmUp.json";
  SaveShaderWarmUpRecord(path, record);
  const StoredShaderWarmUpRecord stored = StoredShaderWarmUpRecord::Load(path);
  ASSERT_EQ(stored.state, StoredShaderWarmUpRecord::State::Read) << stored.error;
  EXPECT_EQ(stored.record, record);
  EXPECT_FALSE(record.shaders.empty());
  // An empty cache is enough here, since only the quality text of the two records is compared.
  EXPECT_NE(record.quality, ShaderWarmUpRecord::For(driver, QualitySettings::DefaultLevels()[1], {}).quality);
}

}  // namespace
}  // namespace engine
