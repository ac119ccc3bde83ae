// The headless runner from the command line: a won replay, a run that does not fill the
// board, malformed level and replay files (named, with exit code 2), bad data directories,
// the shortest run and the per-frame statistics log.
#include "app/lotfill/FrameStats.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/lotfill/GameProcess.hpp"

namespace {

using lotfill::testing::Outcome;

// Runs the executable through RunLotfill with --headless put in front, and judges it by its exit
// code and printed text alone. Errors are left on, so messages and results arrive in one string
// and a test can search it for either. The fixture provides a scratch directory for each test,
// where levels, replays, logs and saves are placed and from which their paths go into the command
// line.
Outcome Lotfill(const std::string& arguments) { return lotfill::testing::RunLotfill("--headless " + arguments); }

class HeadlessPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    directory = std::filesystem::temp_directory_path() / ("lotfill-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::string Write(const std::string& name, const std::string& text) {
    const auto path = directory / name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game opens it.
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path directory;
};

// Two literals joined by the compiler, which works only while LOTFILL_SOURCE_DIR is defined as a
// quoted string.
const std::string kLevels = LOTFILL_SOURCE_DIR "/content/levels/";

TEST_F(HeadlessPlayTest, AShippedSolutionWinsAndReportsOneResultLine) {
  const Outcome run = Lotfill("--level " + kLevels + "003.json --replay " + kLevels + "003.replay.json --fps 30");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("result: won frames="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("progress=1.000"), std::string::npos) << run.output;
}

TEST_F(HeadlessPlayTest, APartialSolutionIsAWellFormedRunThatIsNotWon) {
  // This one swipe fills half of the board, hence progress=0.500 below. Not winning is no error,
  // so the exit code is still 0.
  const std::string replay = Write("half.json", R"([{"head": [0, -1], "direction": "Up"}])");
  const Outcome run = Lotfill("--level " + kLevels + "001.json --replay " + replay);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("result: not-won frames="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("progress=0.500"), std::string::npos) << run.output;
}

TEST_F(HeadlessPlayTest, MalformedFilesAreNamedWithTheProblemAndExitWithTwo) {
  // The first row has two cells and the second three; the message counts rows from 1, so it names
  // row 2.
  const std::string level = Write("bad.json", R"({"id": "9", "grid": ["..", "..."], "queues": []})");
  Outcome run = Lotfill("--level " + level);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find(level + ": grid row 2: ragged rows"), std::string::npos) << run.output;
  // No result line may appear, as a level that can't be read must not be played.
  EXPECT_EQ(run.output.find("result:"), std::string::npos);

  // The only swipe has a head but no direction. Swipes are counted from 1 in the message as well.
  const std::string replay = Write("bad.replay.json", R"([{"head": [0, -1]}])");
  run = Lotfill("--level " + kLevels + "001.json --replay " + replay);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find(replay + ": swipe 1:"), std::string::npos) << run.output;

  run = Lotfill("--level " + (directory / "missing.json").string());
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find("missing.json: file: cannot be opened"), std::string::npos) << run.output;
}

TEST_F(HeadlessPlayTest, PerfLogHasALinePerFrameAndAnUnwritableOneIsNamed) {
  const auto log = directory / "perf.log";
  Outcome run = Lotfill("--headless --frames 5 --data-dir " + (directory / "data").string() + " --perf-log " +
                        log.string());
  ASSERT_EQ(run.code, 0) << run.output;
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  // getline takes the newline off, and LOG_HEADER ends with one, so it is put back for the
  // comparison.
  EXPECT_EQ(line + "\n", lotfill::FrameStats::LOG_HEADER);
  std::vector<std::string> frames;
  while (std::getline(in, line)) frames.push_back(line.substr(0, line.find(' ')));
  // Comparing the whole list of first words catches a missing, repeated or extra frame, not just a
  // wrong count.
  EXPECT_EQ(frames, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

  // The parent directory is never created, so the log can't be opened for writing.
  const std::string bad = (directory / "no-such-dir" / "perf.log").string();
  run = Lotfill("--headless --frames 1 --perf-log " + bad);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find("--perf-log " + bad + ": cannot be written"), std::string::npos) << run.output;
}

TEST_F(HeadlessPlayTest, ADataDirectoryThatIsEmptyOrAPlainFileIsACommandLineError) {
  const std::string file = Write("plain", "a player's file");
  // The quotes are meant for the shell: they pass an empty argument, where a bare empty string
  // would leave --data-dir with no value at all.
  for (const std::string& given : {std::string("''"), file}) {
    SCOPED_TRACE(given);
    const Outcome run = Lotfill("--frames 2 --data-dir " + given);
    EXPECT_NE(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Saving data"), std::string::npos) << run.output;
  }
  // Reads the file back, as a refused data directory must leave the player's file as it was.
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a player's file");
}

TEST_F(HeadlessPlayTest, OneFrameIsOneFrameAndSavesOnce) {
  const Outcome run = Lotfill("--frames 1 --data-dir " + (directory / "data").string());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("Stopped after 1 frames"), std::string::npos) << run.output;
  // The test doesn't create "data" itself, so the save shows that the game made the directory and
  // wrote to it even in a run of one frame.
  EXPECT_TRUE(std::filesystem::exists(directory / "data" / "Save.dat"));
}

}  // namespace
