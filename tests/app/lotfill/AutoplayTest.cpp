// The whole game played headless from start-up: in this process around the shipped list
// twice (wrap-around included) at a low and a high frame rate, and from the command line
// in two runs, the second going on where the first stopped with the counters it saved.
#include "app/lotfill/AutoplayRun.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelList.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "tests/app/lotfill/GameProcess.hpp"

namespace lotfill {
namespace {

// Plays the shipped list headless in two ways and holds the reports against the ids read from the
// list itself. One test calls RunAutoplay in this process and checks the lines it hands to the
// callback; the other starts the executable twice on one data directory and reads the save file
// after each run. Both expect play to begin at entry 1 of the list. Each works in a directory that
// carries the process id, is emptied before use and goes after the last check.
std::filesystem::path NewDirectory(const std::string& name) {
  const auto directory = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  return directory;
}

// The ids of the shipped list's files, in play order.
std::vector<std::string> ShippedIds() {
  std::vector<std::string> ids;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) ids.push_back(file.stem());
  return ids;
}

// Group 1 is the level number, group 2 the id and group 3 the result. A lost level matches too, so
// it fails on the result check and not on the form of the line.
const std::regex kLevelLine{R"(level (\d+) id=(\S+): (won frames=\d+|not-won))"};

class WholeListTwice : public ::testing::TestWithParam<double> {};

TEST_P(WholeListTwice, EveryLevelIsWonInPlayOrderAndPlayWrapsToTheSecondEntry) {
  const std::vector<std::string> ids = ShippedIds();
  ASSERT_GE(ids.size(), 2u);
  // Entry 0 is left out, so two rounds of 5 files are 2 * (5 - 1) = 8 levels.
  const int levels = 2 * static_cast<int>(ids.size() - 1);
  // The rate in the name keeps the two cases apart when they run in one process, as the process id
  // is then the same.
  const auto directory = NewDirectory("lotfill-autoplay-" + std::to_string(static_cast<int>(GetParam())));
  engine::Application::SetPersistentDataPath(directory);
  // Reload follows the new path, so the counters saved at the other frame rate don't carry over
  // and numbering starts at 1 again.
  engine::Prefs::Reload();
  engine::Log::SetConsoleOutput(false);
  content::LevelAssets::UseList(content::LevelList::ShippedPath());

  std::vector<std::string> lines;
  const int code = RunAutoplay({.levels = levels, .fps = GetParam()}, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(code, 0);
  // One line for each level and a summary at the end. The loop below indexes the lines, so a wrong
  // count has to stop the test here.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(levels) + 1);
  for (int i = 0; i < levels; ++i) {
    SCOPED_TRACE(lines[static_cast<std::size_t>(i)]);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[static_cast<std::size_t>(i)], match, kLevelLine));
    EXPECT_EQ(std::stoi(match[1]), i + 1) << "the number the player sees keeps growing";
    // With 5 ids, levels / 2 is 4: i = 0 to 3 give entries 1 to 4, and i = 4 gives 1 + 0, entry 1
    // again.
    EXPECT_EQ(match[2], ids[static_cast<std::size_t>(1 + i % (levels / 2))]) << "entry 0 is never played";
    EXPECT_TRUE(match[3].str().starts_with("won"));
  }
  EXPECT_EQ(lines.back(), "autoplay: " + std::to_string(levels) + "/" + std::to_string(levels) + " won");
  engine::Application::SetPersistentDataPath({});
  std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(Fps, WholeListTwice, ::testing::Values(30.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

int SavedInt(const std::filesystem::path& save, const std::string& key) {
  std::ifstream file(save);
  // A missing file or key throws here or in at(), so it fails the test and can't pass for a
  // counter of 0.
  const nlohmann::json document = nlohmann::json::parse(file);
  return document.at(key).at("value").get<int>();
}

TEST(AutoplayCommand, ASecondRunGoesOnWhereTheFirstStoppedWithTheSavedCounters) {
  const std::vector<std::string> ids = ShippedIds();
  // The two runs play 3 + 1 levels from entry 1 on, so ids[4] must exist.
  ASSERT_GE(ids.size(), 5u);
  const auto directory = NewDirectory("lotfill-autoplay-runs");
  const std::string common = "--headless --data-dir " + directory.string() + " --autoplay ";

  // Errors are dropped, as starts_with below needs the first level's line at the very start of the
  // output.
  const testing::Outcome first = testing::RunLotfill(common + "3", false);
  EXPECT_EQ(first.code, 0) << first.output;
  EXPECT_TRUE(first.output.starts_with("level 1 id=" + ids[1] + ": won frames=")) << first.output;
  EXPECT_NE(first.output.find("level 3 id=" + ids[3] + ": won"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("autoplay: 3/3 won"), std::string::npos) << first.output;
  const auto save = directory / "Save.dat";
  ASSERT_TRUE(std::filesystem::exists(save));
  // The saved number is that of the level to play next: after wins on 1, 2 and 3 it is 4, while
  // GamesWon is 3.
  EXPECT_EQ(SavedInt(save, "Orvel.Level.CurrentLevelNumber"), 4);
  EXPECT_EQ(SavedInt(save, "Orvel.Level.HighestLevelNumber"), 4);
  EXPECT_EQ(SavedInt(save, "Orvel.Game.GamesWon"), 3);

  const testing::Outcome second = testing::RunLotfill(common + "1", false);
  EXPECT_EQ(second.code, 0) << second.output;
  EXPECT_TRUE(second.output.starts_with("level 4 id=" + ids[4] + ": won frames=")) << second.output;
  EXPECT_EQ(SavedInt(save, "Orvel.Game.GamesWon"), 4);
  EXPECT_EQ(SavedInt(save, "Orvel.Level.HighestLevelNumber"), 5);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace lotfill
