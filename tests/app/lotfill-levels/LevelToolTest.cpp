// The level tool's commands: validate's errors and warnings, solve's answers, and generated
// levels that verify in the simulation.
#include "app/lotfill-levels/LevelTool.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Calls the level tool's commands in-process and checks their return codes and the text they write
// to a stream. The tests feed them small levels written to a temporary folder, or levels that
// Generate has just put there for Verify and Validate to read back.
class LevelTool : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("lotfill-levels-test-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, so the file is closed before the path is returned and a command
  // opens it. A repeated name overwrites the earlier level.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

struct ValidateCase {
  const char* json;
  int code;
  const char* report;  // a line the report must hold
};

TEST_F(LevelTool, ValidateReportsErrorsAndWarnings) {
  // The first grid string is the top row and y counts from the bottom: in ".#" over "#." the open
  // cell (0, 1) has walls below and beside it. In the case before that, queues of 2 and 1 give 3
  // vehicle cells for the 4 open cells of the grid.
  const ValidateCase cases[] = {
      {R"({"id": "a", "grid": ["..", ".."], "queues": [[2], [2]]})", 0, "ok"},
      {R"({"id": "a", "grid": ["..", ".x"], "queues": [[2], [2]]})", 2, "error: "},
      {R"({"id": "a", "grid": ["..", ".."], "queues": [[2], [2]], "colour": 3})", 1, "colour: unknown key"},
      {R"({"id": "a", "grid": ["..", ".."], "queues": [[2], [1]]})", 1, "3 vehicle cells queued for 4 road cells"},
      {R"({"id": "a", "grid": [".#", "#."], "queues": [[2], [2]]})", 1, "cell (0, 1): no vehicle can reach it"},
      {R"({"id": "a", "grid": ["..", "^^"], "queues": [[1, 1], [1, 1]]})", 1, "cell (1, 1): no vehicle can reach it"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    const fs::path file = Write("level.json", c.json);
    EXPECT_EQ(lotfill_levels::Validate({file}, out), c.code) << c.json << "\n" << out.str();
    EXPECT_NE(out.str().find(c.report), std::string::npos) << c.json << "\n" << out.str();
    // A level that fails with an error must also be named by its file.
    if (c.code == 2) {
      EXPECT_NE(out.str().find(file.string()), std::string::npos) << out.str();
    }
  }
}

TEST_F(LevelTool, SolveGivesMinimalSwipesOrUnsolvable) {
  std::ostringstream out;
  const fs::path replay = dir / "out.replay.json";
  // Three vehicles take four swipes here, so at least one of them has to move twice.
  EXPECT_EQ(lotfill_levels::SolveLevel(Write("a.json", R"({"id": "a", "grid": ["..", ".."], "queues": [[2, 1], [1]]})"),
                                       replay, out), 0);
  EXPECT_NE(out.str().find("4 swipes (minimal)"), std::string::npos) << out.str();
  EXPECT_TRUE(fs::exists(replay));
  std::ostringstream none;
  // The lengths 3 and 1 add up to the four road cells, so a matching count alone does not make a
  // level solvable.
  EXPECT_EQ(lotfill_levels::SolveLevel(Write("b.json", R"({"id": "b", "grid": ["..", ".."], "queues": [[3, 1], []]})"),
                                       {}, none), 1);
  EXPECT_NE(none.str().find("unsolvable"), std::string::npos) << none.str();
}

TEST_F(LevelTool, GeneratedLevelsVerifyAtEveryFrameRate) {
  content::GeneratorSettings settings{.width = 4, .height = 5, .seed = 42, .minSwipes = 5};
  std::ostringstream out;
  // Two levels numbered from 7 become 007.json and 008.json. The assertion ends the test on
  // failure because the later steps read these files.
  ASSERT_EQ(lotfill_levels::Generate(settings, 2, dir, "7", out), 0) << out.str();
  std::ostringstream verified;
  EXPECT_EQ(lotfill_levels::Verify({dir / "007.json", dir / "008.json"}, verified), 0) << verified.str();
  EXPECT_NE(verified.str().find("144 fps won"), std::string::npos) << verified.str();
  std::ostringstream valid;
  EXPECT_EQ(lotfill_levels::Validate({dir / "007.json"}, valid), 0) << valid.str();
}

}  // namespace
