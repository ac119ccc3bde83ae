// Malformed outside files against the four readers that take them (level, replay, save,
// preferences): a table of fixtures with the message each must give, and a seeded run of
// mutated files that must neither crash nor accept a file of a malformed kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/serial/Encoding.hpp"

namespace content {
namespace {

using namespace std::string_literals;

// Wraps `inner` in `depth` pairs of brackets, so Nested(2) is "[[0]]" and a depth of 0 gives
// `inner` alone.
std::string Nested(std::size_t depth, const std::string& inner = "0") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The first 1 is written before the loop, which adds the rest: LongQueue(3) is "[1,1,1]", and 0
// gives the same "[1]" as 1 does.
std::string LongQueue(std::size_t vehicles) {
  std::string queue = "[1";
  for (std::size_t i = 1; i < vehicles; ++i) queue += ",1";
  return queue + "]";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// ---- The readers, each telling whether it refused the bytes and why ----

struct Verdict {
  // A default Verdict means accepted: not refused, with no message.
  bool refused = false;
  std::string message;
};

// A level or a replay (any type with Parse(text, name)) read from text.
template <class File>
Verdict ReadContentFile(const std::string& text, const std::string& name) {
  // Only LevelFileError counts as a refusal, for levels and replays alike. Any other exception
  // leaves this function, so a reader that fails in an unplanned way is not mistaken for one that
  // refused the file.
  try {
    File::Parse(text, name);
    return {};
  } catch (const LevelFileError& error) {
    return {true, error.what()};
  }
}

// The file names passed here are the ones the fixtures expect at the front of each message.
Verdict ReadLevel(const std::string& text) { return ReadContentFile<LevelFile>(text, "case.json"); }
Verdict ReadReplay(const std::string& text) { return ReadContentFile<Replay>(text, "case.replay.json"); }

Verdict ReadSave(const std::string& text) {
  const engine::serial::DecodeResult decoded = engine::serial::DecodeJson(text);
  return decoded ? Verdict{} : Verdict{true, decoded.error};
}

// Preferences are read from their file in the data directory; a refused file is set aside.
class PrefsReader {
 public:
  PrefsReader() {
    // mkdtemp writes the final name over the X characters in place, so the pattern has to be a
    // string that can be modified.
    std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-prefs-XXXXXX").string();
    directory = ::mkdtemp(pattern.data());
    engine::Application::SetPersistentDataPath(directory);
  }
  // The directory goes last, once the data path no longer points into it.
  ~PrefsReader() {
    engine::Prefs::Reload();
    engine::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(directory);
  }
  // Gives a verdict by running the preferences on a real file: write it, reload, then look at what
  // was left on disk. The log must be capturing, because the message is taken from there.
  Verdict operator()(const std::string& text) const {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Reload.
    std::ofstream(directory / "prefs.json", std::ios::binary) << text;
    // Emptied for each read, so that the last captured line cannot come from an earlier file.
    engine::Log::ClearCapture();
    engine::Prefs::Reload();
    // The answer is not used; the verdict rests on the set-aside file checked next.
    engine::Prefs::HasKey("any");
    const bool refused = std::filesystem::exists(directory / "prefs.json.unreadable");
    Verdict verdict{refused, refused && !engine::Log::Captured().empty() ? engine::Log::Captured().back().text : ""};
    // Without this, a sound file read after a refused one would find the old leftover and count as
    // refused. Removing a file that is not there is no error.
    std::filesystem::remove(directory / "prefs.json.unreadable");
    return verdict;
  }

 private:
  std::filesystem::path directory;
};

// Captures the log for the tests that read messages from it and keeps the console quiet meanwhile;
// TearDown undoes both, so later tests in the same process log as usual.
class MalformedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleOutput(false);
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Log::SetConsoleOutput(true);
  }
};

// This text is 55 characters long, which the fixtures that append to it rely on: a byte put right
// after it stands at column 56. Its vehicles cover 2 + 2 cells, exactly the four of the grid.
const std::string kLevel = R"({"id": "1", "grid": ["..", ".."], "queues": [[2], [2]]})";
const std::string kReplay = R"([{"head": [0, -1], "direction": "Up"}, {"head": [1, -1], "direction": "Up"}])";
const std::string kPrefs = R"({"Lotfill_BACKUP": "e30=", "volume": 3})";

// Goes through the real encoder, and holds both a plain integer and a record with nested doubles,
// so mutations can strike either shape.
std::string SoundSave() {
  engine::serial::Dictionary data;
  data.Set("Orvel.Level.CurrentLevelNumber", engine::serial::Value(std::int32_t{7}));
  data.Set("Orvel.Score.Scores",
           engine::serial::Value(engine::serial::Record{
               "SavedScores", {{"FinalScore", engine::serial::Value(500.0)}, {"BestScore", engine::serial::Value(900.0)}}}));
  return engine::serial::EncodeJson(data);
}

TEST_F(MalformedInputTest, EachFixtureIsRefusedWithItsPlaceAndProblem) {
  PrefsReader readPrefs;
  // std::function copies what it is given, and a copied PrefsReader would remove the shared
  // directory when destroyed. std::cref makes it hold a reference, so `readPrefs` must outlive
  // this array.
  const std::function<Verdict(const std::string&)> readers[] = {ReadLevel, ReadReplay, ReadSave,
                                                                 std::cref(readPrefs)};
  // Used as indices into `readers`, so both must keep the same order.
  enum Reader { Level, ReplayFile, Save, Prefs };
  const std::string save = SoundSave();
  const struct {
    const char* name;
    Reader reader;
    std::string text;
    std::vector<std::string> expected;  // parts of the message, in order
  } cases[] = {
      {"NumberBeyondDoubleAsWholeFile", Level, "1e400", {"case.json: line 1, column ", "bad JSON: ", "number overflow"}},
      {"NumberBeyondDoubleInAHead", ReplayFile, R"([{"head": [0, -1e999], "direction": "Up"}])",
       {"case.replay.json: line 1, column ", "number overflow"}},
      {"NumberBeyondDoubleInASave", Save, R"({"a": {"type": "Double", "value": 1e400}})", {"number overflow"}},
      {"NumberBeyondDoubleInPrefs", Prefs, R"({"volume": 1e400})", {"prefs.json is unreadable", "number overflow"}},
      {"DeepPrefs", Prefs, R"({"a": )" + Nested(10'000) + "}", {"prefs.json is unreadable", "nesting deeper than"}},
      {"DeepLevel", Level, R"({"id": "1", "grid": )" + Nested(100'000) + "}", {"case.json: line 1, column ", "nesting deeper than 16"}},
      {"DeepReplay", ReplayFile, Nested(100'000), {"case.replay.json", "nesting deeper than"}},
      {"DeepSave", Save, R"({"a": )" + Nested(100'000) + "}", {"nesting deeper than"}},
      {"TenThousandVehicleQueue", Level, R"({"id": "1", "grid": ["."], "queues": [)" + LongQueue(10'000) + "]}",
       {"case.json: queues[0]: 10000 vehicles, more than 100 in one queue"}},
      {"TooManyVehicles", Level,
       R"({"id": "1", "grid": [")" + std::string(100, '.') + R"("], "queues": [)" + [] {
         std::string queues = LongQueue(100);
         for (int i = 1; i < 30; ++i) queues += "," + LongQueue(100);
         return queues;
       }() + "]}",
       {"case.json: queues: more than 2500 vehicles in the level"}},
      {"GridTooTall", Level, R"({"id": "1", "grid": [)" + [] {
         std::string rows = R"(".")";
         for (int i = 1; i < 101; ++i) rows += R"(, ".")";
         return rows;
       }() + R"(], "queues": []})",
       {"case.json: grid: 101 rows, more than 100"}},
      {"NulThenGarbageInALevel", Level, kLevel + "\0garbage"s, {"case.json: line 1, column 56", "NUL byte"}},
      {"NulThenGarbageInAReplay", ReplayFile, kReplay + "\0]"s, {"case.replay.json", "NUL byte"}},
      {"NulThenGarbageInASave", Save, save + "\0garbage"s, {"NUL byte"}},
      {"NulThenGarbageInPrefs", Prefs, kPrefs + "\0x"s, {"prefs.json is unreadable", "NUL byte"}},
      {"TrailingBytesInALevel", Level, kLevel + " {}", {"case.json: line 1, column 57", "bad JSON"}},
      {"DuplicateKeyInALevel", Level, R"({"id": "1", "grid": [".."], "id": "2", "queues": []})",
       {"case.json: line 1, column 33", "duplicate key \"id\""}},
      {"DuplicateKeyInAReplay", ReplayFile, R"([{"head": [0, -1], "direction": "Up", "head": [1, -1]}])",
       {"case.replay.json: line 1, column 45", "duplicate key \"head\""}},
      {"DuplicateKeyInPrefs", Prefs, R"({"volume": 1, "volume": 2})", {"prefs.json is unreadable", "duplicate key \"volume\""}},
      {"UnknownController", Level, R"({"id": "1", "controller": "Nothing", "grid": ["."], "queues": []})",
       {"case.json: controller: no level controller is named \"Nothing\""}},
      {"MarginBeyondFloat", Level, R"({"id": "1", "grid": ["."], "queues": [], "margins": {"topLeft": [0, 1e39, 0]}})",
       {"case.json: margins.topLeft: ", "beyond the range of a float"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Verdict verdict = readers[c.reader](c.text);
    // An ASSERT ends the whole test, so cases after the first wrong one are not run; the trace
    // above names the case.
    ASSERT_TRUE(verdict.refused) << "accepted";
    // The search for each part starts where the previous match ended, so the parts must appear in
    // the listed order and cannot overlap.
    std::size_t from = 0;
    for (const std::string& part : c.expected) {
      const auto at = verdict.message.find(part, from);
      ASSERT_NE(at, std::string::npos) << "'" << part << "' not in: " << verdict.message;
      from = at + part.size();
    }
  }
  // The sound forms of the same files are read.
  EXPECT_FALSE(ReadLevel(kLevel).refused);
  EXPECT_FALSE(ReadReplay(kReplay).refused);
  EXPECT_FALSE(ReadSave(save).refused);
  EXPECT_FALSE(readPrefs(kPrefs).refused);
}

// One obstacle in a 2 x 2 grid leaves 3 cells, and two vehicles of length 1 cover only 2. That
// earns a warning in the log, not a refusal.
TEST_F(MalformedInputTest, AnUnwinnableLevelIsReadAndReportedWithItsFile) {
  const Verdict verdict = ReadLevel(R"({"id": "1", "grid": ["#.", ".."], "queues": [[1], [1]]})");
  EXPECT_FALSE(verdict.refused);
  EXPECT_TRUE(engine::Log::Contains(
      "case.json: queues: the vehicles cover 2 cells but the lot has 3 cells to fill; the level cannot be won"));
  // The first warning also contains "cannot be won" and would otherwise still be found below. Here
  // the vehicles cover 3 + 2 = 5 cells, more than the 3 needed.
  engine::Log::ClearCapture();
  ReadLevel(R"({"id": "1", "grid": ["#.", ".."], "queues": [[3], [2]]})");
  EXPECT_FALSE(engine::Log::Contains("cannot be won")) << "vehicles left over in their queues are no fault";
}

// ---- The mutation run ----

// Positions of the digits of numbers outside strings.
std::vector<std::size_t> NumberPositions(const std::string& text) {
  std::vector<std::size_t> positions;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so that an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c >= '0' && c <= '9' && (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1])))) {
      // Only the first digit of a run is kept. In kPrefs that is the 3 of "volume" alone, as the
      // digits in "e30=" are inside a string.
      positions.push_back(i);
    }
  }
  return positions;
}

// Positions just after each '{' that opens an object, with the object's first key.
std::vector<std::pair<std::size_t, std::string>> ObjectStarts(const std::string& text) {
  std::vector<std::pair<std::size_t, std::string>> starts;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // A plain search, not a parse: each '{' counts wherever it stands, and the next quoted string
    // is taken as its key.
    if (text[i] != '{') continue;
    const auto open = text.find('"', i);
    // When no opening quote is found, `close` is npos too, and the brace is skipped.
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    // The key keeps its quotes, ready to be inserted again as JSON.
    if (close != std::string::npos) starts.emplace_back(i + 1, text.substr(open, close - open + 1));
  }
  return starts;
}

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random(seed) {}

  // Uniform over 0 to n - 1. `n` must be at least 1, since 0 would wrap n - 1 round to the largest
  // size.
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

  // Any change at all: the reader must survive it, whatever it decides.
  std::string Any(std::string text) {
    static const std::string kTokens[] = {"{", "}", "[", "]", "\"", ":", ",", "-", "0", "1e400", "-1e999",
                                          "1e39", "\\u0000", "null", "true", "\"id\":", "[[[[", "\xff", "9999999999999999999"};
    // One to four edits, each applied to the result of the one before.
    const int edits = 1 + static_cast<int>(Below(4));
    for (int e = 0; e < edits; ++e) {
      // The + 1 allows the position just past the end, and keeps the range valid once the text is
      // empty.
      const std::size_t at = Below(text.size() + 1);
      switch (Below(6)) {
        case 0:
          // Past the end there is no character to replace, so this edit then changes nothing.
          if (at < text.size()) text[at] = static_cast<char>(Below(256));
          break;
        case 1:
          // erase stops at the end of the text when fewer characters are left than asked for.
          text.erase(at, 1 + Below(8));
          break;
        case 2:
          text.insert(at, kTokens[Below(std::size(kTokens))]);
          break;
        case 3: {
          const std::size_t from = Below(text.size() + 1);
          // substr makes its own copy first, so inserting a piece of the text into itself is
          // sound; the piece may be shorter than asked, or empty.
          text.insert(at, text.substr(from, 1 + Below(32)));
          break;
        }
        case 4:
          // `at` never exceeds the size, so this only cuts the text short and never pads it.
          text.resize(at);
          break;
        default:
          text.insert(at, 1, static_cast<char>(Below(32)));
          break;
      }
    }
    return text;
  }

  // A change of a kind every reader must refuse.
  std::string Malformed(std::string text) {
    switch (Below(5)) {
      case 0:  // a NUL byte, then anything
        // The s suffix matters: as a plain C string, "\0" would be empty and no NUL would be
        // inserted.
        return text.insert(Below(text.size() + 1), "\0"s + RandomBytes());
      case 1:  // bytes after the document
        // None of the five characters is whitespace, so something always follows the document even
        // when RandomBytes returns nothing or only blanks. The 5 must match the length of that
        // string.
        return text + " " + std::string("x{[1\"")[Below(5)] + RandomBytes();
      case 2: {  // a number beyond a double
        const auto numbers = NumberPositions(text);
        if (numbers.empty()) return "1e400";
        // Inserted before existing digits, which then lengthen the exponent: 3 becomes 1e4003,
        // still beyond a double.
        return text.insert(numbers[Below(numbers.size())], Below(2) == 0 ? "-1e999" : "1e400");
      }
      case 3: {  // a key given twice
        const auto starts = ObjectStarts(text);
        // Needs a text with at least one object, as Below(0) has no valid range.
        const auto& [at, key] = starts[Below(starts.size())];
        // Put before the first key, so kPrefs would begin with "Lotfill_BACKUP": 0 followed by its
        // own "Lotfill_BACKUP".
        return text.insert(at, key + ": 0, ");
      }
      default: {  // nesting far deeper than any of the files needs
        const auto starts = ObjectStarts(text);
        const auto& [at, key] = starts[Below(starts.size())];
        // 200 to 20,199 levels. The brackets are balanced and a comma follows, so the depth is
        // what is wrong with the text.
        return text.insert(at, "\"deep\": " + Nested(200 + Below(20'000)) + ", ");
      }
    }
  }

 private:
  // Gives 0 to 15 bytes of any value, so callers cannot count on getting one.
  std::string RandomBytes() {
    std::string bytes(Below(16), ' ');
    for (char& c : bytes) c = static_cast<char>(Below(256));
    return bytes;
  }

  std::mt19937 random;
};

TEST_F(MalformedInputTest, MutatedFilesNeverCrashAndMalformedKindsAreAlwaysRefused) {
  constexpr std::uint32_t kSeed = 20261224;
  constexpr int kCasesPerReader = 25'000;  // of which one in five of a malformed kind
  PrefsReader readPrefs;
  const struct {
    const char* name;
    std::function<Verdict(const std::string&)> read;
    std::string seed;
  } readers[] = {
      {"level", ReadLevel, ReadText(LOTFILL_SOURCE_DIR "/content/levels/012.json")},
      {"replay", ReadReplay, ReadText(LOTFILL_SOURCE_DIR "/content/levels/012.replay.json")},
      {"save", ReadSave, SoundSave()},
      {"preferences", std::cref(readPrefs), kPrefs},
  };
  // One generator serves all the readers in turn, so a change to the cases of one shifts the
  // mutations of those after it. The same seed can also give other mutations under another
  // standard library, whose distributions may differ.
  Mutator mutate(kSeed);
  for (const auto& reader : readers) {
    // If the seed itself were refused, the refusals counted below would prove nothing.
    ASSERT_FALSE(reader.read(reader.seed).refused) << reader.name << ": the seed file is sound";
    int refused = 0;
    for (int i = 0; i < kCasesPerReader; ++i) {
      // True for i = 0, 5, 10 and so on: 5,000 of the 25,000 cases.
      const bool malformed = i % 5 == 0;
      const std::string text = malformed ? mutate.Malformed(reader.seed) : mutate.Any(reader.seed);
      Verdict verdict;
      // Refusals come back as verdicts, so an exception that gets here is a failure; the case
      // number and seed identify the input.
      try {
        verdict = reader.read(text);
      } catch (const std::exception& error) {
        FAIL() << reader.name << " case " << i << " (seed " << kSeed << ") threw " << error.what();
      }
      if (malformed) {
        // Only these cases have a required verdict; a random edit may well leave a sound file.
        ASSERT_TRUE(verdict.refused) << reader.name << " case " << i << " (seed " << kSeed
                                     << ") of a malformed kind was accepted: " << ::testing::PrintToString(text);
      }
      refused += verdict.refused ? 1 : 0;
    }
    // The malformed kinds alone account for exactly 5,000 refusals, so passing takes at least one
    // refused random edit.
    EXPECT_GT(refused, kCasesPerReader / 5) << reader.name << ": random changes are refused too";
  }
}

}  // namespace
}  // namespace content
