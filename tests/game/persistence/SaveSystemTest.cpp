// The save system against a real engine and a real data directory: fresh installs,
// recovery from a lost or damaged file or backup, restarts in both formats, the pause and
// periodic saves, atomic replacement, direct-writable files and their keys.
#include "game/persistence/SaveSystem.hpp"

#include <fstream>
#include <sstream>
#include <stack>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Time.hpp"
#include "engine/serial/Base64.hpp"
#include "engine/serial/Encoding.hpp"
#include "game/core/AppSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"
#include "game/persistence/Scores.hpp"
#include "game/persistence/StackCodec.hpp"
#include "game/persistence/Texture2DSaveable.hpp"
#include "tests/game/core/RecordingSystems.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::testing {
namespace {

// The saved line is logged once the writer's worker has put every file of a save on disk.
std::size_t SavesLogged() {
  // With no current writer there is nothing to wait for, and the lines logged so far are counted.
  if (engine::FileWriter* writer = engine::FileWriter::Current()) writer->Wait();
  return engine::Log::Count("Saving data to local...");
}

using engine::testing::World;
using engine::testing::WorldOptions;

// Binary mode keeps the bytes as they are, since they are compared with backups and kept copies
// byte for byte. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

engine::serial::Dictionary DecodeFile(const std::filesystem::path& path,
                                      engine::serial::Encoding encoding) {
  const std::string bytes = ReadFile(path);
  auto decoded = engine::serial::Decode(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), encoding);
  // A failed decode is recorded as a test failure but does not stop the test: the caller gets an
  // empty dictionary, and its reads fall back on their defaults.
  EXPECT_TRUE(decoded) << decoded.error;
  return decoded ? *decoded.dictionary : engine::serial::Dictionary{};
}

// One run of the game in a data directory: Orvel, the app system with the chosen save
// format, then the save system.
class GameRun {
 public:
  explicit GameRun(const std::filesystem::path& dir, SaveFormat format = SaveFormat::JSON)
      : world(WorldOptions{.fps = 10.0, .dataDir = dir}),
        settings(App::AppSettings::FromJson(
            {{"saveFormat", format == SaveFormat::Binary ? "Binary" : "JSON"}})) {
    // The directory belongs to the fixture, which removes it in TearDown. The next run has to find
    // the files this one leaves.
    world.KeepDataDir();
    // The list of hooks outlives a run, so it is emptied to hold just the calls of this one.
    Hooks().clear();
    {
      engine::Engine::BuildScope scope;
      engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
      // The settings are assigned before the save system is asked for, because the save format
      // comes from them.
      engine::GameObject::Create("AppSystem")->AddComponent<App::AppSystem>()->appSettings =
          &settings;
    }
    save = Orvel::GetSystem<SaveSystem>();
  }

  // Queueing alone does nothing until a step delivers the pause. When that step returns, the save
  // is on disk, so the tests read the file without waiting for the writer; a periodic save does
  // need the wait.
  void Background() {
    world.platform().QueuePause(true);
    world.Step();
  }
  void Return() {
    world.platform().QueuePause(false);
    world.Step();
  }
  // The first call in a run brings the counter system up, which is when its field takes the saved
  // value or its default. The moment of that call therefore matters, as the test with the missing
  // key shows.
  CounterSystem& Counter() { return *Orvel::GetSystem<CounterSystem>(); }

  World world;
  App::AppSettings settings;
  SaveSystem* save = nullptr;
};

class SaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-save-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so the path is taken from the
    // pattern after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The hook is static. A test that stopped early would otherwise leave it behind and break the
    // writes of later tests.
    engine::AtomicFile::SetBeforeRenameHookForTesting(nullptr);
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path SaveFile() const { return dir / "Save.dat"; }

  // A first run that saved counter = 42 on going to the background.
  void SaveCounter42() {
    // The run ends with this function, so its world is gone before the caller builds the next one.
    GameRun run(dir);
    run.Counter().counter = 42;
    run.Background();
  }

  std::filesystem::path dir;
};

TEST_F(SaveSystemTest, FreshInstallKeepsDefaultsAndTheFirstPauseWritesEverything) {
  GameRun run(dir);
  EXPECT_TRUE(engine::Log::Contains("First run..."));
  EXPECT_TRUE(run.save->IsFirstRun());
  EXPECT_EQ(run.Counter().counter, 5);
  // On a first run the defaults are set before the system is initialized, so Initialize already
  // sees the counter at 5.
  EXPECT_EQ(Hooks(),
            (std::vector<std::string>{"CounterSystem.SetDefaults", "CounterSystem.Initialize"}));
  // Starting up writes neither copy; both appear with the pause below.
  EXPECT_FALSE(SaveSystem::HasSave());
  EXPECT_FALSE(SaveSystem::HasBackup());

  run.Background();
  EXPECT_TRUE(engine::Log::Contains("Saving data to local..."));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "DirectPath"));
  EXPECT_EQ(DecodeFile(SaveFile(), engine::serial::Encoding::Json)
                .Get<std::int32_t>("Orvel.Test.Counter", 0),
            5);
  const auto backup =
      engine::serial::DecodeBase64(engine::Prefs::GetString(SaveSystem::SavePrefsBackupKey()));
  ASSERT_TRUE(backup);
  EXPECT_EQ(std::string(backup->begin(), backup->end()), ReadFile(SaveFile()))
      << "the backup holds exactly the bytes of the file";
  // Reading the preferences afresh drops what is only in memory, so a backup that had not reached
  // the disk would be missing here.
  engine::Prefs::Reload();
  EXPECT_TRUE(SaveSystem::HasBackup()) << "the pause flushed the stored preferences";
}

// Runs one table of damage through the same steps: save 42, spoil the file and perhaps the backup,
// start again, then save once more. If one of the two copies is readable the counter is 42; if
// neither is, the run counts as a first one and the counter is at its default of 5.
TEST_F(SaveSystemTest, LostOrDamagedFileOrBackupIsReportedAndNothingIsLost) {
  const struct {
    const char* name;
    const char* file;    // new content of Save.dat; null deletes it
    const char* backup;  // new backup text; null keeps the good one
    bool restored;       // the counter comes back from the backup
  } cases[] = {
      {"file deleted", nullptr, nullptr, true},
      {"file undecodable", "{ not a save", nullptr, true},
      {"file and backup undecodable", "{ not a save", "@@ not base64 @@", false},
      {"backup of no save data", "{ not a save", "aGVsbG8=", false},
      {"file with a NUL and more after it", "{}\0garbage", nullptr, true},
      {"file nested too deep", "{\"a\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                               "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]",
       nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty directory keeps the copies of earlier cases away, so a damaged file
    // is kept under the plain name without a number.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SaveCounter42();
    // The case with the NUL is picked by its name, because a string built from a plain pointer
    // ends at the first NUL and would be just {}, which is valid JSON. The explicit length covers
    // all 2 + 1 + 7 = 10 bytes.
    const std::string file = c.file == nullptr                         ? ""
                             : std::string_view(c.name).find("NUL") != std::string_view::npos
                                 ? std::string("{}\0garbage", 10)
                                 : std::string(c.file);
    if (c.file == nullptr) {
      std::filesystem::remove(SaveFile());
    } else {
      WriteFile(SaveFile(), file);
    }
    // The backup is swapped in the preferences file between two runs, when no engine has it
    // loaded.
    if (c.backup != nullptr) {
      nlohmann::json prefs = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
      prefs[SaveSystem::SavePrefsBackupKey()] = c.backup;
      WriteFile(dir / "prefs.json", prefs.dump());
    }

    GameRun run(dir);
    EXPECT_EQ(run.Counter().counter, c.restored ? 42 : 5);
    EXPECT_EQ(run.save->IsFirstRun(), !c.restored);
    // A deleted file leaves nothing to keep, so the reading error and the kept copy are expected
    // only where there was a file.
    if (c.file != nullptr) {
      EXPECT_TRUE(engine::Log::Contains("Reading error: " + SaveFile().string()));
      EXPECT_EQ(ReadFile(dir / "Save.dat.unreadable"), file) << "the damaged file is kept";
    }
    if (c.restored) {
      EXPECT_TRUE(engine::Log::Contains("Save data is read from the backup"));
    } else {
      EXPECT_TRUE(engine::Log::Contains("First run..."));
      EXPECT_EQ(ReadFile(dir / "Save.dat.backup.unreadable"), c.backup)
          << "the damaged backup is kept";
    }
    // Saving again puts a readable file back in place of the damaged one, with the value the run
    // started from.
    run.Background();
    EXPECT_EQ(DecodeFile(SaveFile(), engine::serial::Encoding::Json)
                  .Get<std::int32_t>("Orvel.Test.Counter", 0),
              c.restored ? 42 : 5);
  }
}

TEST_F(SaveSystemTest, KeyNoFieldClaimsStaysAndAMissingKeyGetsTheDefault) {
  {
    GameRun run(dir);
    run.save->Set<std::int32_t>("Orvel.Retired.Key", 3);
    run.Background();
  }
  GameRun run(dir);
  // The earlier run did not ask for the counter system, so the file lacks its key, and this run
  // has not asked for it yet either. The -1 is the caller's own default, and the next line changes
  // that.
  EXPECT_EQ(run.save->Get<std::int32_t>("Orvel.Test.Counter", -1), -1);
  run.Counter();
  EXPECT_EQ(run.save->Get<std::int32_t>("Orvel.Test.Counter", -1), 5)
      << "the default of a key the file lacks joins the save data";
  run.Background();
  const auto saved = DecodeFile(SaveFile(), engine::serial::Encoding::Json);
  EXPECT_EQ(saved.Get<std::int32_t>("Orvel.Retired.Key", 0), 3);
  EXPECT_EQ(saved.Get<std::int32_t>("Orvel.Test.Counter", 0), 5);
}

// Every kind of value the game saves, with its own type.
class AllTypesSystem final : public BaseSystem<AllTypesSystem> {
 public:
  std::int32_t number = 0;
  bool flag = false;
  double amount = 0.0;
  Scores::SavedScores scores;
  std::stack<std::string> history;

  // Each entry ties a key to a member. The key is what stands in the file, so under a changed key
  // an older value would no longer reach its field.
  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Test.Number", &AllTypesSystem::number},
                      SavedAs{"Orvel.Test.Flag", &AllTypesSystem::flag},
                      SavedAs{"Orvel.Test.Amount", &AllTypesSystem::amount},
                      SavedAs{"Orvel.Test.Scores", &AllTypesSystem::scores},
                      SavedAs{"Orvel.Test.History", &AllTypesSystem::history}};
  }
};

class SaveFormats : public SaveSystemTest, public ::testing::WithParamInterface<SaveFormat> {};

TEST_P(SaveFormats, EveryValueComesBackWithItsTypeAfterARestart) {
  {
    GameRun run(dir, GetParam());
    auto* system = Orvel::GetSystem<AllTypesSystem>();
    system->number = -7;
    system->flag = true;
    system->amount = 1.0;  // a whole double stays a double
    system->scores.Add(12.5);
    system->history.push("OrvelGames.Systems.GameStates.GameReadyState");
    // Pushed last, so it has to be on top after the restart; a stack restored in reverse would
    // show the other name.
    system->history.push("OrvelGames.Systems.GameStates.GamePlayingState");
    run.Background();
  }
  const std::string bytes = ReadFile(SaveFile());
  // The format is told from the bytes themselves, so a setting that had no effect would be
  // noticed. The binary form is CBOR and is not accepted as JSON text.
  const bool isJson = nlohmann::json::accept(bytes);
  EXPECT_EQ(isJson, GetParam() == SaveFormat::JSON);
  if (!isJson) {
    EXPECT_TRUE(nlohmann::json::from_cbor(bytes).is_object());
  }

  GameRun run(dir, GetParam());
  EXPECT_TRUE(engine::Log::Contains("Loading from local..."));
  auto* system = Orvel::GetSystem<AllTypesSystem>();
  EXPECT_EQ(system->number, -7);
  EXPECT_TRUE(system->flag);
  EXPECT_EQ(system->amount, 1.0);
  EXPECT_EQ(system->scores.FinalScore, 12.5);
  EXPECT_EQ(system->scores.BestScore, 12.5);
  ASSERT_EQ(system->history.size(), 2u);
  EXPECT_EQ(system->history.top(), "OrvelGames.Systems.GameStates.GamePlayingState");
  EXPECT_EQ(run.save->Get<double>("Orvel.Test.Amount", 0.0), 1.0);
  // Reading is strict about types: a key that is there with another type throws, while a missing
  // key gives the default. Neither an int32 as a bool nor a double as an int32 is converted, even
  // when the value would fit.
  EXPECT_THROW(run.save->Get<bool>("Orvel.Test.Number", false), engine::serial::InvalidCast);
  EXPECT_THROW(run.save->Get<std::int32_t>("Orvel.Test.Amount", 0), engine::serial::InvalidCast);
}

INSTANTIATE_TEST_SUITE_P(BinaryAndJson, SaveFormats,
                         ::testing::Values(SaveFormat::Binary, SaveFormat::JSON),
                         [](const auto& info) {
                           return info.param == SaveFormat::Binary ? "Binary" : "JSON";
                         });

TEST_F(SaveSystemTest, ValueOfTheWrongTypeInTheFileLeavesTheFieldAtItsDefault) {
  engine::serial::Dictionary data;
  data.Set("Orvel.Test.Counter", engine::serial::Value(true));
  // The file is written before a run exists, so the run finds it as its own save. It is JSON
  // because that is the format GameRun uses by default.
  WriteFile(SaveFile(), engine::serial::EncodeJson(data));
  GameRun run(dir);
  EXPECT_EQ(run.Counter().counter, 5);
  EXPECT_TRUE(engine::Log::Contains("Loading error: \"Orvel.Test.Counter\""));
  EXPECT_EQ(Hooks().back(), "CounterSystem.Initialize") << "the system still starts";
}

TEST_F(SaveSystemTest, AStoredRecordThatCannotBeReadIsKeptAsItWasUntilTheGameChangesIt) {
  using engine::serial::Record;
  using engine::serial::Value;
  // The scores are doubles, so the one int32 among them is enough to make the whole record
  // unreadable, although FinalScore has the right type.
  const Value stored(Record{"SavedScores", {{"FinalScore", Value(500.0)}, {"BestScore", Value(std::int32_t{900})}}});
  engine::serial::Dictionary data;
  data.Set("Orvel.Score.Scores", stored);
  WriteFile(SaveFile(), engine::serial::EncodeJson(data));
  {
    GameRun run(dir);
    auto* scores = Orvel::GetSystem<Scores::ScoreSystem>();
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(engine::Log::Contains("Loading error: \"Orvel.Score.Scores\""));
    run.Background();
    // Find gives the value as stored, without turning it into scores, so the comparison covers the
    // types inside the record as well.
    EXPECT_EQ(*DecodeFile(SaveFile(), engine::serial::Encoding::Json).Find("Orvel.Score.Scores"), stored)
        << "the record is written back as it was, not as the defaults";
  }
  GameRun run(dir);
  Orvel::GetSystem<Scores::ScoreSystem>()->Add(1000);
  run.Background();
  const auto saved = DecodeFile(SaveFile(), engine::serial::Encoding::Json)
                         .Get<Scores::SavedScores>("Orvel.Score.Scores", {});
  EXPECT_EQ(saved.BestScore, 1000.0) << "a value the game sets replaces the unreadable one";
}

TEST_F(SaveSystemTest, EachUnreadableCopyIsKeptAsideUnderItsOwnNumber) {
  // The counter is 42 in each pass because the backup stands in for the damaged file. If a damaged
  // file were left in place, the save at the start of the next pass would keep it a second time,
  // and number 2 would hold the first damage.
  for (const char* damage : {"{ first", "{ second", "{ third"}) {
    SaveCounter42();
    WriteFile(SaveFile(), damage);
    GameRun run(dir);
    EXPECT_EQ(run.Counter().counter, 42);
  }
  EXPECT_EQ(ReadFile(dir / "Save.dat.unreadable"), "{ first");
  EXPECT_EQ(ReadFile(dir / "Save.dat.unreadable.2"), "{ second");
  EXPECT_EQ(ReadFile(dir / "Save.dat.unreadable.3"), "{ third");
}

TEST_F(SaveSystemTest, TemporariesOfInterruptedSavesAreRemovedAtStartUp) {
  SaveCounter42();
  std::filesystem::create_directories(dir / "DirectPath");
  const std::filesystem::path stale[] = {dir / ".Save.dat.tmp-a1B2c3", dir / ".prefs.json.tmp-ZZZZZZ",
                                         dir / "DirectPath" / ".Photo.dat.tmp-000000"};
  for (const auto& path : stale) WriteFile(path, "half");
  // A temporary has a leading dot, the mark .tmp- and six characters after it. The first of these
  // names lacks the dot and the second ends in seven characters, so both count as files of someone
  // else and stay.
  const std::filesystem::path kept[] = {dir / "notes.tmp-abcdef", dir / ".Save.dat.tmp-toolong"};
  for (const auto& path : kept) WriteFile(path, "mine");
  GameRun run(dir);
  EXPECT_EQ(run.Counter().counter, 42);
  for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(SaveSystemTest, FirstReturnFromBackgroundOnlyClearsTheFlagTheSecondReloads) {
  SaveCounter42();
  GameRun run(dir);
  ASSERT_EQ(run.Counter().counter, 42);
  engine::serial::Dictionary edited;
  edited.Set("Orvel.Test.Counter", engine::serial::Value(std::int32_t{11}));

  run.Background();
  // Written after the pause, because the pause saves the counter and would overwrite an earlier
  // edit.
  WriteFile(SaveFile(), engine::serial::EncodeJson(edited));
  run.Return();
  EXPECT_EQ(run.Counter().counter, 42) << "the first return does not read the file";

  run.Background();
  // The second pause has just saved 42 over the first edit, so it has to be written again for the
  // return to find it.
  WriteFile(SaveFile(), engine::serial::EncodeJson(edited));
  run.world.StepSeconds(60.0);
  run.Return();
  EXPECT_EQ(run.Counter().counter, 11) << "the second return reads the file again";

  // The periodic save started at the beginning of the run would come 30 s from here; after
  // the restart it comes 90 s from here.
  const std::size_t saves = SavesLogged();
  // Nothing is saved after 89 s and one save has come after 91 s, which places it around the 90 s
  // mark counted from the return.
  run.world.StepSeconds(89.0);
  EXPECT_EQ(SavesLogged(), saves);
  run.world.StepSeconds(2.0);
  EXPECT_EQ(SavesLogged(), saves + 1);
}

TEST_F(SaveSystemTest, PeriodicSaveCountsGameTimeOnly) {
  GameRun run(dir);
  run.Counter().counter = 8;
  // The interval is 90 s of game time: there is no save at 89.5 s and there is one at 90.5 s.
  run.world.StepSeconds(89.5);
  EXPECT_FALSE(SaveSystem::HasSave());
  run.world.StepSeconds(1.0);
  ASSERT_TRUE(engine::FileWriter::Current()->Wait()) << "the worker writes the periodic save";
  EXPECT_EQ(DecodeFile(SaveFile(), engine::serial::Encoding::Json)
                .Get<std::int32_t>("Orvel.Test.Counter", 0),
            8);
  engine::Prefs::Reload();
  EXPECT_TRUE(SaveSystem::HasBackup()) << "the stored preferences were flushed";

  const std::size_t saves = SavesLogged();
  engine::Time::SetTimeScale(0.0f);
  // These 200 s would hold two intervals, but with a time scale of 0 the game's clock stands
  // still. The first save was about 0.5 s of game time ago, so the 90.5 s further down make 91 and
  // bring exactly one more.
  run.world.StepSeconds(200.0);
  EXPECT_EQ(SavesLogged(), saves);
  engine::Time::SetTimeScale(1.0f);
  run.world.StepSeconds(90.5);
  EXPECT_EQ(SavesLogged(), saves + 1);
}

TEST_F(SaveSystemTest, CrashBeforeTheRenameKeepsThePreviousFile) {
  GameRun run(dir);
  // Brings the counter system up so that the first pause has its default of 5 to save.
  run.Counter();
  run.Background();
  run.Return();
  run.Counter().counter = 6;
  // The exception comes before the new file takes the old one's name, so Save.dat still holds the
  // 5 from the first pause. The backup is kept in the preferences and gets the 6.
  engine::AtomicFile::SetBeforeRenameHookForTesting(
      [](const std::filesystem::path&) { throw std::runtime_error("simulated crash"); });
  run.Background();
  engine::AtomicFile::SetBeforeRenameHookForTesting(nullptr);
  EXPECT_TRUE(engine::Log::Contains("Writing error: simulated crash"));
  EXPECT_EQ(DecodeFile(SaveFile(), engine::serial::Encoding::Json)
                .Get<std::int32_t>("Orvel.Test.Counter", 0),
            5);
  const auto backup =
      engine::serial::DecodeBase64(engine::Prefs::GetString(SaveSystem::SavePrefsBackupKey()));
  ASSERT_TRUE(backup);
  EXPECT_EQ(engine::serial::DecodeJson(std::string(backup->begin(), backup->end()))
                .dictionary->Get<std::int32_t>("Orvel.Test.Counter", 0),
            6)
      << "the backup is still updated, so the next start can recover from it";
}

TEST_F(SaveSystemTest, EncodingFailureLeavesFileAndBackupAsTheyWere) {
  GameRun run(dir);
  run.Background();
  const std::string file = ReadFile(SaveFile());
  const std::string backup = engine::Prefs::GetString(SaveSystem::SavePrefsBackupKey());
  // These bytes are not valid UTF-8, so the JSON encoder cannot represent the text.
  run.save->Set<std::string>("Orvel.Test.Text", "\xff\xfe not UTF-8");
  // Called directly, Write lets the error out. On a pause the same error is caught and logged. In
  // both cases the encoding fails before either copy is touched, so file and backup still match
  // the last good save.
  EXPECT_THROW(run.save->Write(), engine::serial::EncodeError);
  run.Return();
  run.Background();
  EXPECT_TRUE(engine::Log::Contains("Save data could not be saved"));
  EXPECT_EQ(ReadFile(SaveFile()), file);
  EXPECT_EQ(engine::Prefs::GetString(SaveSystem::SavePrefsBackupKey()), backup);
}

// A single colour keeps the loss of JPEG compression small, and it does not matter which pixel is
// read back.
std::shared_ptr<engine::Texture2D> FlatTexture(int width, int height, engine::Color32 color) {
  return std::make_shared<engine::Texture2D>(width, height, color);
}

TEST_F(SaveSystemTest, JpegDirectWritableIsRebuiltFromItsFileAfterARestart) {
  const engine::Color32 color{200, 40, 90, 255};
  {
    GameRun run(dir);
    run.save->Set("Photo", std::make_shared<Texture2DSaveable>(FlatTexture(16, 8, color)));
    EXPECT_EQ(run.save->Get<std::int32_t>("Photo", -1), -1) << "not in the main save data";
    run.Background();
  }
  const std::string jpeg = ReadFile(dir / "DirectPath" / "Photo.dat");
  ASSERT_GE(jpeg.size(), 3u);
  // A JPEG file begins with these three bytes, so the texture was compressed and not stored as raw
  // pixels.
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");

  GameRun run(dir);
  std::shared_ptr<Texture2DSaveable> photo;
  // This is a new run, so the texture can only have come from the file.
  ASSERT_TRUE(run.save->TryGetDirectWritable("Photo", photo));
  ASSERT_TRUE(photo->GetTexture2D());
  EXPECT_EQ(photo->GetTexture2D()->Width(), 16);
  EXPECT_EQ(photo->GetTexture2D()->Height(), 8);
  const engine::Color32 read = photo->GetTexture2D()->GetPixel(5, 3);
  // JPEG does not return the exact colour, so each channel may be off by 8: red, for example, from
  // 192 to 208.
  EXPECT_NEAR(read.r, color.r, 8);
  EXPECT_NEAR(read.g, color.g, 8);
  EXPECT_NEAR(read.b, color.b, 8);
  const engine::UiSprite sprite = photo->GetSprite();
  EXPECT_NE(sprite.texture, engine::TextureId::None);
  EXPECT_EQ(sprite.size, engine::Vector2(16.0f, 8.0f));
  EXPECT_EQ(sprite.uv, (engine::Rect{0.0f, 0.0f, 1.0f, 1.0f})) << "the whole texture";
  EXPECT_EQ(Texture2DSaveable().GetSprite(), engine::UiSprite{});
  EXPECT_FALSE(run.save->TryGetDirectWritable("Absent", photo));
}

TEST_F(SaveSystemTest, DirectWritableKeysThatWouldLeaveTheirDirectoryAreRefused) {
  GameRun run(dir);
  const std::string absolute = (dir / "absolute").string();  // a regression stays in dir
  // The list holds views, so the string behind the absolute path has to outlive it. The key with a
  // NUL needs its length of 3 given, or the view would end after the x.
  const std::string_view keys[] = {"../x", "a/b", absolute, "a\\b", std::string_view("x\0y", 3),
                                   ".."};
  for (std::string_view key : keys) {
    engine::Log::ClearCapture();
    run.save->Set(key, std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
    EXPECT_TRUE(engine::Log::Contains("cannot name a file in DirectPath")) << key;
    std::shared_ptr<Texture2DSaveable> value;
    EXPECT_FALSE(run.save->TryGetDirectWritable(key, value)) << key;
  }
  // A save follows to show that a refused key was not left waiting to be written either.
  run.Background();
  EXPECT_TRUE(std::filesystem::is_empty(dir / "DirectPath"));
  // From inside DirectPath, the key ../x would have landed here, next to the save file.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.dat"));
  EXPECT_FALSE(std::filesystem::exists(absolute + ".dat"));
}

TEST_F(SaveSystemTest, EmptyKeysAndNullValuesStoreNothing) {
  GameRun run(dir);
  const auto warns = [](const char* text, auto action) {
    // The log is emptied before the action, so the text found afterwards comes from that action
    // and not from an earlier one.
    engine::Log::ClearCapture();
    action();
    EXPECT_TRUE(engine::Log::Contains(text)) << text;
  };
  warns("Key is null or empty. Returning default value for requested type.",
        [&] { EXPECT_EQ(run.save->Get<std::int32_t>("", 7), 7); });
  warns("Key is null or empty", [&] { run.save->Set<std::int32_t>("", 1); });
  // An empty value and a null pointer to a direct-writable are refused alike, and the key stays
  // absent: the last read gives its own default of -1.
  warns("Value is null", [&] { run.save->Set("Orvel.Test.Null", engine::serial::Value()); });
  warns("Value is null",
        [&] { run.save->Set("Orvel.Test.Null", std::shared_ptr<Texture2DSaveable>()); });
  EXPECT_EQ(run.save->Get<std::int32_t>("Orvel.Test.Null", -1), -1);
}

TEST_F(SaveSystemTest, DeleteSaveAndDeleteBackup) {
  GameRun run(dir);
  run.save->Set("Photo", std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
  run.Background();
  // Takes away the save file and the whole directory of direct-writable files. The backup lives in
  // the preferences and needs the separate call below.
  SaveSystem::DeleteSave();
  EXPECT_TRUE(engine::Log::Contains("Save deleted successfully: " + SaveFile().string()));
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(std::filesystem::exists(dir / "DirectPath"));
  EXPECT_TRUE(SaveSystem::HasBackup()) << "the backup is not touched";
  SaveSystem::DeleteBackup();
  EXPECT_FALSE(SaveSystem::HasBackup());
  EXPECT_TRUE(engine::Log::Contains(SaveSystem::SavePrefsBackupKey()));
  engine::Prefs::Reload();
  EXPECT_FALSE(SaveSystem::HasBackup()) << "the deletion is flushed";
}

TEST_F(SaveSystemTest, FilesOfTheDataDirectoryAreNotWrittenThroughSymbolicLinks) {
  const std::filesystem::path elsewhere = dir / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, dir / "DirectPath");
  WriteFile(elsewhere / "Photo.dat", "not the game's");
  // The link points at a file that does not exist, so a write that followed it would create the
  // target and be noticed.
  std::filesystem::create_symlink(elsewhere / "target", SaveFile());
  GameRun run(dir);
  std::shared_ptr<Texture2DSaveable> read;
  EXPECT_FALSE(run.save->TryGetDirectWritable("Photo", read)) << "nothing is read through the link";
  run.save->Set("Photo", std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
  // The two links are treated differently. A linked DirectPath is skipped with a log line, while
  // the link at Save.dat is replaced by a regular file, as the new file takes over the name and
  // not the target.
  run.Background();
  EXPECT_TRUE(engine::Log::Contains("DirectPath is a symbolic link; the direct-writable files are not written"));
  EXPECT_EQ(ReadFile(elsewhere / "Photo.dat"), "not the game's");
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "target")) << "Save.dat replaced the link";
  EXPECT_FALSE(std::filesystem::is_symlink(SaveFile()));
  // The decode proves that a real save was written. The -1 is expected because this run did not
  // ask for the counter system.
  EXPECT_EQ(DecodeFile(SaveFile(), engine::serial::Encoding::Json).Get<std::int32_t>("Orvel.Test.Counter", -1), -1);
}

TEST_F(SaveSystemTest, AKeyTooLongForAFileNameIsRefusedAndOneFailedWriteStopsNoOther) {
  GameRun run(dir);
  // The file name is the key plus .dat, so four characters are left for it. This key just fits,
  // and the same key with one more k is refused.
  const std::string longest(SaveSystem::MAX_FILE_NAME_LENGTH - 4, 'k');
  run.save->Set(longest + "k", std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
  EXPECT_TRUE(engine::Log::Contains("cannot name a file in DirectPath"));
  run.save->Set(longest, std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
  run.save->Set("A", std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
  run.save->Set("B", std::make_shared<Texture2DSaveable>(FlatTexture(2, 2, {})));
  // "A.dat" cannot be replaced: a directory stands in its place.
  std::filesystem::create_directories(dir / "DirectPath" / "A.dat" / "x");
  run.Background();
  EXPECT_TRUE(engine::Log::Contains("Writing error: cannot replace " + (dir / "DirectPath" / "A.dat").string()));
  // The saved line is held back when one file of the save fails, even though the other files are
  // written.
  EXPECT_FALSE(engine::Log::Contains("Saving data to local..."));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "DirectPath" / "B.dat")) << "the write after the failed one ran";
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "DirectPath" / (longest + ".dat")));
  EXPECT_TRUE(std::filesystem::is_regular_file(SaveFile()));
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
